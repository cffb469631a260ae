// Keeps the one loaded record of data class T for the whole process, in one file under the data folder's
// "cache/" subfolder. The file is named after T's full type name (its stable hash when enciphered), loaded
// once, replaced by a fresh record when missing or damaged, and written when changed or when forced.
//
// The class-wide state is shared by every handler of the same T; a handler object exists so that the
// auto-save handlers have a receiver on the event bus.
#pragma once
#include <concepts>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage.h"
#include "frame/event_system.h"
#include "frame/log.h"
#include "frame/string_helper.h"
#include "frame/type_name.h"
#include "save/file_path.h"
#include "save/i_data_class.h"
#include "save/serialize_helper.h"
#include "save/string_hash.h"

template <class T>
requires std::derived_from<T, IDataClass> && std::default_initializable<T>
class DataClassHandler {
public:
    // true: hashed file name and enciphered contents; false: the plain type name and plain JSON.
    static inline bool ENCRY = true;

    DataClassHandler() = default;
    DataClassHandler(const DataClassHandler&) = delete;
    DataClassHandler& operator=(const DataClassHandler&) = delete;
    // A handler that goes away takes its auto-save handlers off the bus, so the bus never calls into it.
    virtual ~DataClassHandler() {
        if (!m_HoldsAutoSave) return;
        Subscribe(false);
        m_AutoSave = false;
    }

    // Null before Load.
    static T* data() { return m_Data.get(); }

    static const std::string& persistentDataPath4Recorder() {
        if (m_PersistentDataPath4Recorder.empty()) {
            // The data folder path ends in "/", so the joined path holds "//", which the file system reads as one.
            m_PersistentDataPath4Recorder = FilePath::persistentDataPath() + "/cache/";
            engine::Storage::EnsureFolder(m_PersistentDataPath4Recorder, 0700);
        }
        return m_PersistentDataPath4Recorder;
    }

    static const std::string& dataFilePath() {
        if (!m_FileName.empty()) return m_FileName;
        std::string name = FileNameOf(GameFrame::FullTypeName<T>());
        if (m_FileNameKey.empty())
            m_FileName = GameFrame::StringHelper::Format("{0}{1}", persistentDataPath4Recorder(), name);
        else
            m_FileName =
                GameFrame::StringHelper::Format("{0}{1}{2}", persistentDataPath4Recorder(), name, m_FileNameKey);
        return m_FileName;
    }

    // Only takes effect before dataFilePath is first used.
    static void SetFileNameKey(std::string key) { m_FileNameKey = std::move(key); }

    template <class U>
    static std::string GetDataFilePathByType() {
        return GameFrame::StringHelper::Format("{0}{1}", persistentDataPath4Recorder(),
                                               FileNameOf(GameFrame::FullTypeName<U>()));
    }

    // Reads the file once per process; a missing or damaged file gives a fresh record marked changed.
    static void Load() {
        if (m_Data) return;
        if (FileExists()) {
            m_Data = SerializeHelper::DeserializeJson<T>(dataFilePath(), ENCRY);
            if (!m_Data) KeepDamagedAside();
        }
        if (!m_Data) m_Data = Fresh();
        try {
            m_Data->OnDataLoadFinish();
        } catch (const std::exception& e) {
            GameFrame::Log::e(e.what());
            m_Data = Fresh();
            m_Data->OnDataLoadFinish();
        }
    }

    // Writes the record when it changed, or always when forced. False when the write failed: the record
    // stays marked changed and the previous file stays as it was.
    static bool Save(bool force) {
        if (!m_Data) return true;
        if (!m_Data->GetIsDataDirty() && !force) return true;
        if (!SerializeHelper::SerializeJson(dataFilePath(), m_Data.get(), ENCRY)) {
            // A forced write of a record its owner never marked (a pass) must not be forgotten either:
            // the next pause, exit or retry writes it.
            m_Data->SetDataDirty();
            m_LastSaveFailed = true;
            return false;
        }
        m_Data->ResetDataDirty();
        m_LastSaveFailed = false;
        return true;
    }

    // The latest write of the record failed and it has not been written since.
    static bool lastSaveFailed() { return m_LastSaveFailed; }
    // Changes in memory that the file does not hold yet.
    static bool hasUnsavedChanges() { return m_Data && m_Data->GetIsDataDirty(); }

    // A fresh record in place of the loaded one; written at the next save.
    void ResetAsNew() {
        m_Data = Fresh();
        m_Data->OnDataLoadFinish();
    }

    void EnableAutoSave() { SetAutoSave(true); }
    void DisableAutoSave() { SetAutoSave(false); }

    // Forgets the record and the kept paths, as in a new process (the data folder moved, or tests).
    static void Unload() {
        m_Data.reset();
        m_FileName.clear();
        m_FileNameKey.clear();
        m_PersistentDataPath4Recorder.clear();
        m_AutoSave = false;
        m_LastSaveFailed = false;
    }

protected:
    // The application was paused (args[0] true) or resumed: a pause saves a changed record.
    void OnAutoSaveChecker(int /*key*/, const GameFrame::EventParam& args) {
        if (args.empty()) return;
        const bool* paused = std::any_cast<bool>(&args[0]);
        if (paused && *paused) Save(false);
    }
    void OnApplicationExit(int /*key*/, const GameFrame::EventParam& /*args*/) { Save(false); }
    // No timer drives this; there is no periodic save.
    void OnAutoSaveTimer(int /*count*/) { Save(false); }

private:
    bool autoSave() const { return m_AutoSave; }
    void SetAutoSave(bool value) {
        if (value == m_AutoSave) return;
        m_AutoSave = value;
        Subscribe(value);
    }

    // This object's own handlers on the bus.
    void Subscribe(bool on) {
        auto* bus = GameFrame::EventSystem::Instance();
        auto checker = GameFrame::OnEvent::Of(this, &DataClassHandler::OnAutoSaveChecker);
        auto exit = GameFrame::OnEvent::Of(this, &DataClassHandler::OnApplicationExit);
        if (on) {
            bus->Register(GameFrame::FrameEventId::OnAfterApplicationPauseChange, checker);
            bus->Register(GameFrame::FrameEventId::OnApplicationExit, exit);
        } else {
            bus->UnRegister(GameFrame::FrameEventId::OnAfterApplicationPauseChange, checker);
            bus->UnRegister(GameFrame::FrameEventId::OnApplicationExit, exit);
        }
        m_HoldsAutoSave = on;
    }

    static std::string FileNameOf(const std::string& fullName) {
        return ENCRY ? std::to_string(StringHash::OfUtf8(fullName)) : fullName;
    }

    // A file that is there but unreadable may still hold the player's progress (a cut-off byte, a changed
    // key): it is moved out of the way before the fresh record's first save could replace it.
    static void KeepDamagedAside() {
        std::error_code ec;
        if (std::filesystem::file_size(std::filesystem::path(dataFilePath()), ec) == 0 || ec) return;
        if (std::optional<std::string> aside = engine::Storage::KeepAside(dataFilePath()))
            GameFrame::Log::w("The saved record " + dataFilePath() + " could not be read; it was kept as " + *aside +
                              " and a fresh record started");
    }

    static bool FileExists() {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::path(dataFilePath()), ec);
    }

    static std::unique_ptr<T> Fresh() {
        auto fresh = std::make_unique<T>();
        fresh->InitWithEmptyData();
        fresh->SetDataDirty();
        return fresh;
    }

    static inline std::unique_ptr<T> m_Data;
    static inline std::string m_FileName;
    static inline bool m_AutoSave = false;
    static inline int m_AutoSaveTimer = 0;  // kept with the auto-save state; nothing reads it
    static inline std::string m_FileNameKey;
    static inline std::string m_PersistentDataPath4Recorder;
    static inline bool m_LastSaveFailed = false;
    bool m_HoldsAutoSave = false;
};

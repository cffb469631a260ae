// File work of the persisted records: a record as compact JSON (members in declaration order, no
// whitespace, no byte-order mark), optionally enciphered as Base64 AES text under the save cipher
// settings. Writes are crash-safe: the old file stays whole until the new one is on disk.
//
// A record type T maps itself with to_json/from_json over nlohmann::ordered_json; from_json reads only the
// members present (JsonMembers::Read), so absent ones keep the constructor's values.
#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "frame/log.h"
#include "frame/string_helper.h"
#include "save/encrypt_util.h"
#include "save/save_cipher_settings.h"

class SerializeHelper {
public:
    // A record file is a few kilobytes; a longer one is not read (and is kept aside like a damaged one).
    static constexpr uint64_t MAX_RECORD_BYTES = 4ull << 20;

    template <class T>
    static std::string ToJsonText(const T& obj) {
        nlohmann::ordered_json j;
        to_json(j, obj);
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    // Writes `obj` to `path`; false (with a warning, or an error when the disk refused) when nothing was
    // written, in which case any previous file is untouched.
    template <class T>
    static bool SerializeJson(std::string_view path, const T* obj, bool encry) {
        if (path.empty()) {
            GameFrame::Log::w("SerializeJson Without Valid Path.");
            return false;
        }
        if (!obj) {
            GameFrame::Log::w("SerializeJson obj is Null.");
            return false;
        }
        return WriteText(std::string(path), ToJsonText(*obj), encry);
    }

    // The record in the file at `path`, or null: a missing file logs nothing, a damaged one logs why.
    template <class T>
    static std::unique_ptr<T> DeserializeJson(std::string_view path, bool encry) {
        if (path.empty()) {
            GameFrame::Log::w("DeserializeJson Without Valid Path.");
            return nullptr;
        }
        std::optional<std::string> text = ReadPath(path, "DeserializeJson Failed!");
        if (!text) return nullptr;
        return ParseText<T>(std::move(*text), encry);
    }

    template <class T>
    static std::unique_ptr<T> DeserializeJson(std::istream* stream, bool encry) {
        std::optional<std::string> text = ReadStream(stream, "DeserializeJson Failed!");
        if (!text) return nullptr;
        return ParseText<T>(std::move(*text), encry);
    }

    // The same over a file found through FileMgr's search folders (or the app package).
    template <class T>
    static std::unique_ptr<T> DeserializeJsonRelativePath(std::string_view path, bool encry) {
        if (path.empty()) {
            GameFrame::Log::w("DeserializeJson Without Valid Path.");
            return nullptr;
        }
        std::optional<std::string> text = ReadRelative(std::string(path));
        if (!text) return nullptr;
        return ParseText<T>(std::move(*text), encry);
    }

    // A compact binary form (CBOR of the JSON mapping) and an XML document holding the JSON text. Kept for
    // tools; the game itself stores JSON.
    template <class T>
    static bool SerializeBinary(std::string_view path, const T* obj) {
        if (path.empty()) {
            GameFrame::Log::w("SerializeBinary Without Valid Path.");
            return false;
        }
        if (!obj) {
            GameFrame::Log::w("SerializeBinary obj is Null.");
            return false;
        }
        nlohmann::ordered_json j;
        to_json(j, *obj);
        std::vector<uint8_t> bytes = nlohmann::ordered_json::to_cbor(j);
        return WriteBytes(std::string(path),
                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    template <class T>
    static std::unique_ptr<T> DeserializeBinary(std::string_view path) {
        if (path.empty()) {
            GameFrame::Log::w("DeserializeBinary Without Valid Path.");
            return nullptr;
        }
        if (!IsFile(path)) {
            GameFrame::Log::w("DeserializeBinary File Not Exit.");
            return nullptr;
        }
        std::optional<std::string> bytes = ReadPath(path, "DeserializeBinary Failed!");
        if (!bytes) return nullptr;
        try {
            auto obj = std::make_unique<T>();
            from_json(nlohmann::ordered_json::from_cbor(*bytes), *obj);
            return obj;
        } catch (const std::exception& e) {
            return Failed<T>(e, "DeserializeBinary Failed!");
        }
    }

    template <class T>
    static std::unique_ptr<T> DeserializeBinary(std::istream* stream) {
        std::optional<std::string> bytes = ReadStream(stream, "DeserializeBinary Failed!");
        if (!bytes) return nullptr;
        try {
            auto obj = std::make_unique<T>();
            from_json(nlohmann::ordered_json::from_cbor(*bytes), *obj);
            return obj;
        } catch (const std::exception& e) {
            return Failed<T>(e, "DeserializeBinary Failed!");
        }
    }

    template <class T>
    static bool SerializeXML(std::string_view path, const T* obj) {
        if (path.empty()) {
            GameFrame::Log::w("SerializeXML Without Valid Path.");
            return false;
        }
        if (!obj) {
            GameFrame::Log::w("SerializeXML obj is Null.");
            return false;
        }
        return WriteBytes(std::string(path), XmlDocument(ToJsonText(*obj)));
    }

    template <class T>
    static std::unique_ptr<T> DeserializeXML(std::string_view path) {
        if (path.empty()) {
            GameFrame::Log::w("DeserializeXML Without Valid Path.");
            return nullptr;
        }
        if (!IsFile(path)) {
            GameFrame::Log::w("DeserializeXML File Not Exit.");
            return nullptr;
        }
        std::optional<std::string> text = ReadPath(path, "DeserializeXML Failed!");
        if (!text) return nullptr;
        try {
            auto obj = std::make_unique<T>();
            from_json(nlohmann::ordered_json::parse(XmlContent(*text)), *obj);
            return obj;
        } catch (const std::exception& e) {
            return Failed<T>(e, "DeserializeXML Failed!");
        }
    }

    // The enciphered file text of a JSON text, and back (throws CipherError for text that does not decipher).
    static std::string Encipher(std::string_view json);
    static std::string Decipher(std::string_view text);

private:
    template <class T>
    static std::unique_ptr<T> ParseText(std::string text, bool encry) {
        if (text.empty()) return nullptr;
        try {
            if (encry) text = Decipher(text);
            auto obj = std::make_unique<T>();
            from_json(nlohmann::ordered_json::parse(text), *obj);
            return obj;
        } catch (const std::exception& e) {
            return Failed<T>(e, "DeserializeJson Failed!");
        }
    }

    template <class T>
    static std::unique_ptr<T> Failed(const std::exception& e, const char* warning) {
        GameFrame::Log::e(GameFrame::StringHelper::OneLine(e.what()));
        GameFrame::Log::w(warning);
        return nullptr;
    }

    static bool IsFile(std::string_view path);
    // The whole file if it is a plain file of at most MAX_RECORD_BYTES, or none: a missing or empty
    // file is silent, anything else says why (and so is kept aside by the record's loader).
    static std::optional<std::string> ReadPath(std::string_view path, const char* failText);
    // The whole stream, or none: a null stream warns `failText`, an empty one is silent, a read error logs.
    static std::optional<std::string> ReadStream(std::istream* stream, const char* failText);
    static std::optional<std::string> ReadRelative(const std::string& path);
    static bool WriteText(const std::string& path, const std::string& json, bool encry);
    static bool WriteBytes(const std::string& path, std::string_view bytes);
    static std::string XmlDocument(std::string_view json);
    static std::string XmlContent(std::string_view document);
};

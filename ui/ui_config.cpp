/*
 * Loads, checks and holds the single panel list that address lookups read. The first access tries
 * a registered asset, then the JSON file, then a list generated from the panel names, and the
 * result stays held until it is reset. Parsing is all or nothing: one malformed record rejects the
 * whole file, while a panel that is merely absent is filled in afterwards. An asset is taken as it
 * is, without that filling in.
 */
#include "ui/ui_config.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "engine/storage.h"
#include "frame/log.h"
#include "frame/string_helper.h"

namespace {
// The static lives inside the function so that it exists by the first call, whatever the order of
// static initialisation. Returning a reference lets loading and resetting replace the same
// pointer.
std::unique_ptr<UIConfig>& Held() {
    static std::unique_ptr<UIConfig> s_Instance;
    return s_Instance;
}
}  // namespace

// The holder keeps ownership; a pointer obtained here dangles after ResetInstance.
UIConfig* UIConfig::Instance() {
    if (!Held()) return LoadInstance();
    return Held().get();
}

void UIConfig::ResetInstance() { Held().reset(); }

UIConfig UIConfig::BuiltIn() {
    UIConfig config;
    // Walks the enum's name table, so LogoPanel yields "UI/LogoPanel" and a newly listed panel
    // gets an address without a change here.
    for (const auto& entry : GameFrame::EnumNames<UIId>::entries)
        if (entry.value != UIId::None)
            config.uiConfigList.push_back({entry.value, "UI/" + std::string(entry.name), true});
    return config;
}

// Each path fills the holder before returning, so the result is never null.
UIConfig* UIConfig::LoadInstance() {
    if (auto asset = engine::Resources::LoadAsset<UIConfig>(RESOURCE_NAME)) {
        Held() = std::make_unique<UIConfig>(*asset);
        return Held().get();
    }
    std::string path = engine::Storage::assetFolder() + "/" + FILE_NAME;
    auto text = engine::Storage::ReadFile(path);
    std::string error;
    std::optional<UIConfig> parsed = text ? Parse(*text, error) : std::nullopt;
    if (!parsed) {
        GameFrame::Log::e("UIConfig: " + (text ? path + ": " + error : "cannot read " + path) +
                          "; using the built-in panel list");
        Held() = std::make_unique<UIConfig>(BuiltIn());
        return Held().get();
    }
    std::string missing;
    for (const UIConfigData& builtIn : BuiltIn().uiConfigList)
        if (parsed->GetUIPanelPath(builtIn.id).empty()) {
            parsed->uiConfigList.push_back(builtIn);
            missing += (missing.empty() ? "" : ", ") + GameFrame::EnumToString(builtIn.id);
        }
    if (!missing.empty())
        GameFrame::Log::e("UIConfig: " + path + " has no entry for " + missing + "; using the built-in address");
    Held() = std::make_unique<UIConfig>(std::move(*parsed));
    return Held().get();
}

std::string UIConfig::GetUIPanelPath(UIId id) const {
    for (const auto& data : uiConfigList)
        if (data.id == id) return data.path;
    return {};
}

std::optional<UIConfig> UIConfig::Parse(std::string_view json, std::string& error) {
    // The false turns off exceptions: damaged text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("uiConfigList") || !doc["uiConfigList"].is_array()) {
        error = "expected an object with the array uiConfigList";
        return std::nullopt;
    }
    UIConfig config;
    int index = 0;
    for (const auto& item : doc["uiConfigList"]) {
        // Positions count from zero, so an error in the third record names uiConfigList[2].
        std::string where = "uiConfigList[" + std::to_string(index++) + "]";
        if (!item.is_object() || !item.contains("id") || !item.contains("path") || !item["path"].is_string()) {
            error = where + ": expected {\"id\": ..., \"path\": \"...\"}";
            return std::nullopt;
        }
        UIConfigData data;
        const auto& id = item["id"];
        // A number is turned into text first, 4 into "4", so both forms go through one parser. The
        // throw for any other type shares the handler, which adds the record's position.
        try {
            if (id.is_string())
                data.id = GameFrame::StringHelper::ParseStringToEnum<UIId>(id.get<std::string>());
            else if (id.is_number_integer())
                data.id = GameFrame::StringHelper::ParseStringToEnum<UIId>(std::to_string(id.get<long long>()));
            else
                throw std::invalid_argument("id must be a panel name or number");
        } catch (const std::invalid_argument& e) {
            error = where + ": " + GameFrame::StringHelper::OneLine(e.what());
            return std::nullopt;
        }
        data.path = item["path"].get<std::string>();
        // Checked beforehand because value() throws on a type mismatch, and nothing here would
        // catch that.
        if (item.contains("needCache") && !item["needCache"].is_boolean()) {
            error = where + ": needCache must be true or false";
            return std::nullopt;
        }
        data.needCache = item.value("needCache", false);
        config.uiConfigList.push_back(std::move(data));
    }
    return config;
}

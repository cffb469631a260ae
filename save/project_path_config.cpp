/*
 * Reads the tooling's folder layout from a JSON asset and shares one copy of it through
 * s_Instance. The getters go through S, which calls LoadInstance while nothing is held. That tries
 * the project asset first and the default one second, both through LoadAsset. A failed load leaves
 * s_Instance null, so the next S reads the assets again before it throws.
 */
#include "save/project_path_config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/storage.h"
#include "frame/log.h"

using GameFrame::Log;

std::string ProjectPathConfig::ResourcesPath2Path(std::string_view path) {
    // The prefix is cut by length and not compared: "Resources/UI/UIRoot" gives "UI/UIRoot", while
    // a path of 10 characters or fewer gives an empty string.
    constexpr size_t PREFIX = 10;  // "Resources/"
    return path.size() <= PREFIX ? std::string() : std::string(path.substr(PREFIX));
}

std::string ProjectPathConfig::AssetFilePath(std::string_view resourcePath) {
    return engine::Storage::assetFolder() + "/Resources/" + std::string(resourcePath) + ".json";
}

std::shared_ptr<ProjectPathConfig> ProjectPathConfig::LoadAsset(std::string_view resourcePath) {
    auto text = engine::Storage::ReadFile(AssetFilePath(resourcePath));
    if (!text) return nullptr;
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // check below and so also ends in null.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // Anything but a JSON object is an asset of another kind.
    if (!json.is_object()) return nullptr;
    auto config = std::make_shared<ProjectPathConfig>();
    // Copies a member only when it is present and a string; a number or null leaves the built-in
    // default in place.
    auto take = [&json](const char* key, std::string& field) {
        auto it = json.find(key);
        if (it != json.end() && it->is_string()) field = it->get<std::string>();
    };
    take("m_AppConfigPath", config->m_AppConfigPath);
    take("m_UIRootPath", config->m_UIRootPath);
    take("m_ABRelativePath", config->m_ABRelativePath);
    take("m_ExportABConfigFile", config->m_ExportABConfigFile);
    take("m_TableFolder", config->m_TableFolder);
    take("m_BuildCodeWinShell", config->m_BuildCodeWinShell);
    take("m_BuildTxtDataWinShell", config->m_BuildTxtDataWinShell);
    take("m_BuildLrgDataWinShell", config->m_BuildLrgDataWinShell);
    take("m_BuildCodeLinuxShell", config->m_BuildCodeLinuxShell);
    take("m_BuildTxtDataLinuxShell", config->m_BuildTxtDataLinuxShell);
    take("m_BuildLrgDataLinuxShell", config->m_BuildLrgDataLinuxShell);
    take("m_ProjectToolsFolder", config->m_ProjectToolsFolder);
    return config;
}

std::shared_ptr<ProjectPathConfig> ProjectPathConfig::LoadInstance() {
    s_Instance = LoadAsset(ResourcesPath2Path(PROJECT_CONFIG_PATH));
    if (!s_Instance) {
        Log::w("Not Find Project Config File, Try Load Default Config.");
        s_Instance = LoadAsset(ResourcesPath2Path(DEFAULT_PROJECT_CONFIG_PATH));
        if (!s_Instance) Log::e("Not Find Default Project Config File!");
    }
    return s_Instance;
}

const ProjectPathConfig& ProjectPathConfig::S() {
    if (!s_Instance) LoadInstance();
    if (!s_Instance) throw std::runtime_error("no project configuration is loaded");
    return *s_Instance;
}

// References obtained from S or its getters dangle after this, unless a pointer returned by
// LoadInstance still holds the object.
void ProjectPathConfig::Reset() { s_Instance.reset(); }

std::string ProjectPathConfig::projectToolsFolder() {
    return engine::Storage::assetFolder() + S().m_ProjectToolsFolder;
}

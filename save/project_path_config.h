// The project's folder layout for the table and build tooling, kept as a small JSON asset under
// res/Resources/. Fields missing from the asset keep their built-in defaults. The game itself reads none
// of it; the getters throw std::runtime_error when neither asset can be loaded.
#pragma once
#include <memory>
#include <string>
#include <string_view>

class ProjectPathConfig {
public:
    static constexpr const char* DEFAULT_TABLE_EXPORT_PATH = "StreamingAssets/config";
    static constexpr const char* DEFAULT_APP_CONFIG_PATH = "Resources/Config/DefaultAppConfig";
    static constexpr const char* PROJECT_CONFIG_PATH = "Resources/Config/ProjectConfig";
    static constexpr const char* DEFAULT_PROJECT_CONFIG_PATH = "Resources/Config/DefaultProjectConfig";

    // `path` without its leading "Resources/".
    static std::string ResourcesPath2Path(std::string_view path);
    // The project asset, else the default one (with a warning), else none (with an error).
    static std::shared_ptr<ProjectPathConfig> LoadInstance();
    static const ProjectPathConfig& S();
    static void Reset();

    static const std::string& appConfigPath() { return S().m_AppConfigPath; }
    static const std::string& uiRootPath() { return S().m_UIRootPath; }
    static const std::string& tableFolder() { return S().m_TableFolder; }
    static const std::string& buildCodeWinShell() { return S().m_BuildCodeWinShell; }
    static const std::string& buildTxtDataWinShell() { return S().m_BuildTxtDataWinShell; }
    static const std::string& buildLrgDataWinShell() { return S().m_BuildLrgDataWinShell; }
    static const std::string& buildCodeLinuxShell() { return S().m_BuildCodeLinuxShell; }
    static const std::string& buildTxtDataLinuxShell() { return S().m_BuildTxtDataLinuxShell; }
    static const std::string& buildLrgDataLinuxShell() { return S().m_BuildLrgDataLinuxShell; }
    static std::string projectToolsFolder();

    // Where a resource path's asset lives: <asset folder>/Resources/<path>.json.
    static std::string AssetFilePath(std::string_view resourcePath);

    std::string m_AppConfigPath = "Resources/Config/AppConfig";
    std::string m_UIRootPath = "Resources/UI/UIRoot";
    std::string m_ABRelativePath = "Assets/";
    std::string m_ExportABConfigFile = "asset_bindle_config.bin";
    std::string m_TableFolder = "config/";
    std::string m_BuildCodeWinShell = "table/output_code.bat";
    std::string m_BuildTxtDataWinShell = "table/output_txt.bat";
    std::string m_BuildLrgDataWinShell = "table/output_xc.bat";
    std::string m_BuildCodeLinuxShell = "table/output_code.sh";
    std::string m_BuildTxtDataLinuxShell = "table/output_txt.sh";
    std::string m_BuildLrgDataLinuxShell = "table/output_xc.sh";
    std::string m_ProjectToolsFolder = "/../../../Tools/";

private:
    static std::shared_ptr<ProjectPathConfig> LoadAsset(std::string_view resourcePath);
    static inline std::shared_ptr<ProjectPathConfig> s_Instance;
};

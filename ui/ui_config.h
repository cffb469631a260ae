// The panel configuration: the list of panel template addresses. It ships as res/config/UIConfig.json;
// a UIConfig asset registered under "UIConfig" (tests, tools) takes precedence over the file.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ui_config_data.h"

class UIConfig {
public:
    static constexpr const char* RESOURCE_NAME = "UIConfig";
    static constexpr const char* FILE_NAME = "config/UIConfig.json";

    std::vector<UIConfigData> uiConfigList;

    // The held configuration, loaded on first access. A file that is missing or damaged gives the
    // built-in panel list with an error line, and panels the file leaves out are taken from it, so the
    // game always has its level selection.
    static UIConfig* Instance();
    // Every panel at the address the game's own templates are registered under ("UI/<name>").
    static UIConfig BuiltIn();
    // Forgets the held configuration, so that the next access loads it again.
    static void ResetInstance();

    // The address of the first record for id; empty when there is none.
    std::string GetUIPanelPath(UIId id) const;

    // Parses the JSON form {"uiConfigList":[{"id":"MainGamePanel","path":"UI/MainGamePanel","needCache":true}]};
    // ids may be names or numbers. On failure returns nothing and fills error.
    static std::optional<UIConfig> Parse(std::string_view json, std::string& error);

private:
    static UIConfig* LoadInstance();
};

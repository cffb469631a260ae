// The panel templates of the game, at the addresses of the panel configuration ("UI/LevelSelectPanel",
// "UI/MainGamePanel", "UI/LevelPassedPanel", "UI/UIClipPanel", "UI/LogoPanel"). Laid out on the UI
// root's portrait reference canvas; every button's object is named after its field (e.g.
// "m_RestartBtn") and level n's button is "BtnLevel_<n>", so the script harness can press them.
#pragma once

// Registers them all (again, harmlessly, when called twice). The program and the tests call it at start.
void RegisterPanelTemplates();

inline constexpr const char* LEVEL_SELECT_PANEL_PATH = "UI/LevelSelectPanel";
inline constexpr const char* MAIN_GAME_PANEL_PATH = "UI/MainGamePanel";
inline constexpr const char* LEVEL_PASSED_PANEL_PATH = "UI/LevelPassedPanel";
inline constexpr const char* UI_CLIP_PANEL_PATH = "UI/UIClipPanel";
inline constexpr const char* LOGO_PANEL_PATH = "UI/LogoPanel";
inline constexpr const char* ENDING_PANEL_PATH = "UI/EndingPanel";

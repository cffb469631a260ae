// The level editor's templates: the editor panel "UI/DesignGamePanel" with its palette, turn, flip and
// play buttons, and the marker "FilledObjBtn" that follows the pointer while a kind is held.
#pragma once

// Registers them; with replace false, templates already registered (a program's own) are kept.
void RegisterEditorTemplates(bool replace = true);

inline constexpr const char* DESIGN_PANEL_PATH = "UI/DesignGamePanel";

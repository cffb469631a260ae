#include "content/editor_templates.h"

#include <array>
#include <string>

#include "content/ui_parts.h"
#include "editor/design_game_panel.h"
#include "editor/filled_obj_btn.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frame/enum_names.h"

using engine::GameObject;
using engine::Vec2;
using engine::World;

namespace {

// The palette, in the order of the rows' palette slots: the eraser first, then the pieces a level is
// made of.
std::array<FilledObjType, PIECE_KIND_COUNT> Palette() {
    std::array<FilledObjType, PIECE_KIND_COUNT> palette{};
    for (const PieceKind& row : PIECE_KINDS) palette[static_cast<size_t>(row.paletteSlot)] = row.kind;
    return palette;
}
constexpr int PALETTE_PER_ROW = 7;
constexpr float PALETTE_CELL = 140;
constexpr float PALETTE_BUTTON = 124;

constexpr Vec2 CENTER{0.5f, 0.5f}, TOP{0.5f, 1}, TOP_LEFT{0, 1}, RIGHT{1, 0.5f}, BOTTOM_RIGHT{1, 0};

// Held sideways the board takes the middle: PLAY, the mode and the editor's words stand in a column on
// its left, the palette and the play-test's buttons on its right (as in a level).
constexpr float SIDE_COLUMN_X = 280, SIDE_COLUMN_WIDTH = 500;
// The share code's words a little smaller held sideways, to keep them in the left column.
constexpr float SIDE_SHARE_SCALE = 0.84f;
constexpr int PALETTE_SIDE_COLUMNS = 3;

// The editor's words on a pill, as the game's buttons are.
engine::Button* LabelButton(World& world, GameObject* parent, const std::string& name, const std::string& label,
                            Vec2 anchor, Vec2 pos, Vec2 size) {
    return MakeButton(world, parent, name, "ui/button", anchor, pos, size, label, 48);
}

GameObject* BuildPanel(World& world) {
    GameObject* root = UiNode(world, nullptr, "DesignGamePanel");
    auto* panel = root->AddComponent<DesignGamePanel>();
    auto* sideways = root->AddComponent<engine::OrientationLayout>();
    // Sideways the play-test's and the palette's boxes fill the screen, so that their parts stand
    // against its edges.
    const engine::OrientationLayout::Placement WHOLE_SCREEN{{0, 0}, {1, 1}, {0, 0}, {0, 0}};

    panel->m_PlayBtn =
        LabelButton(world, root, "m_PlayBtn", DesignGamePanel::PLAY_LABEL, {0.5f, 1}, {0, -90}, {360, 120});
    panel->m_ModeBtn =
        LabelButton(world, root, "m_ModeBtn", DesignGamePanel::ESCAPE_LABEL, {0.5f, 1}, {0, -230}, {320, 100});
    // What the checker proves of the layout, shown while play-testing: up to three rows under PLAY.
    panel->m_ProofText = AddLabel(UiBox(world, root, "m_ProofText", {0.5f, 1}, {0, -250}, {1040, 170}), "", 47);

    // Play-testing: the board is turned with these, made as a level's are (discs with the arrows and
    // 180°, Undo and Hint on pills above them), so that a level plays the same in the editor.
    GameObject* play = UiBox(world, root, "m_PlayModeObj", {0.5f, 0}, {0, 200}, {1000, 200});
    panel->m_PlayModeObj = play;
    // The halos sit under their buttons; undo and the hint sit above the turn buttons, as in a level.
    panel->m_UnclockwiseGlow = Halo(world, play, "m_UnclockwiseGlow", "ui/dot", CENTER, {-300, 0}, {250, 250});
    panel->m_FlipGlow = Halo(world, play, "m_FlipGlow", "ui/dot", CENTER, {0, 0}, {250, 250});
    panel->m_ClockwiseGlow = Halo(world, play, "m_ClockwiseGlow", "ui/dot", CENTER, {300, 0}, {250, 250});
    panel->m_UndoGlow = Halo(world, play, "m_UndoGlow", "ui/glow", CENTER, {-300, 275}, {210, 180});
    panel->m_UndoBtn = LabelButton(world, play, "m_UndoBtn", "Undo", CENTER, {-300, 275}, {170, 140});
    panel->m_HintBtn = LabelButton(world, play, "m_HintBtn", "Hint", CENTER, {300, 275}, {170, 140});
    TapMargin(world, panel->m_UndoBtn.get(), SMALL_BUTTON_PAD);
    TapMargin(world, panel->m_HintBtn.get(), SMALL_BUTTON_PAD);
    // The stuck line takes the share code's place while it shows (the clipboard keeps the code).
    panel->m_StuckText = AddLabel(UiBox(world, play, "m_StuckText", TOP, {0, 50}, {1040, 120}),
                                  DesignGamePanel::STUCK_LINE, 47, HALO_GOLD);
    panel->m_UnclockwiseBtn =
        MakeButton(world, play, "m_UnclockwiseBtn", "ui/round", CENTER, {-300, 0}, {190, 190}, "\xE2\x86\xBA", 100);
    panel->m_FlipBtn = MakeButton(world, play, "m_FlipBtn", "ui/round", CENTER, {0, 0}, {190, 190}, "180\xC2\xB0", 56);
    panel->m_ClockwiseBtn =
        MakeButton(world, play, "m_ClockwiseBtn", "ui/round", CENTER, {300, 0}, {190, 190}, "\xE2\x86\xBB", 100);
    // The level's share code, above the turn buttons; the clipboard has it whole.
    // Two lines, the words over the code, so that the longest code shown fits a small phone's width.
    panel->m_ShareCodeText = AddLabel(UiBox(world, play, "m_ShareCodeText", TOP, {0, 50}, {1040, 110}), "", 47);
    panel->m_ShareCodeText->SetBold(false);

    sideways->Landscape(RectOf(panel->m_PlayBtn.get()), TOP_LEFT, {SIDE_COLUMN_X, -100}, {360, 120});
    sideways->Landscape(RectOf(panel->m_ModeBtn.get()), TOP_LEFT, {SIDE_COLUMN_X, -240}, {320, 100});
    sideways->Landscape(RectOf(panel->m_ProofText.get()), TOP_LEFT, {SIDE_COLUMN_X, -330}, {SIDE_COLUMN_WIDTH, 300});
    sideways->Landscape(RectOf(panel->m_ShareCodeText.get()), TOP_LEFT, {SIDE_COLUMN_X, -580}, {SIDE_COLUMN_WIDTH, 110},
                        SIDE_SHARE_SCALE);
    sideways->Landscape(RectOf(panel->m_StuckText.get()), TOP_LEFT, {SIDE_COLUMN_X, -600}, {SIDE_COLUMN_WIDTH, 170});
    sideways->Landscape(RectOf(play), WHOLE_SCREEN);
    // The level's places for them, held sideways (content/panel_templates.cpp), the halos with them.
    struct SidePlace {
        engine::RectTransform *button, *halo;
        Vec2 pos, size, haloSize;
    };
    const Vec2 pill{170, 140}, pillHalo{210, 180}, disc{190, 190}, discHalo{250, 250};
    for (const SidePlace& p : {
             SidePlace{RectOf(panel->m_UndoBtn.get()), RectOf(panel->m_UndoGlow.get()), {-450, 540}, pill, pillHalo},
             SidePlace{RectOf(panel->m_HintBtn.get()), nullptr, {-150, 540}, pill, pillHalo},
             SidePlace{RectOf(panel->m_UnclockwiseBtn.get()),
                       RectOf(panel->m_UnclockwiseGlow.get()),
                       {-420, 135},
                       disc,
                       discHalo},
             SidePlace{RectOf(panel->m_FlipBtn.get()), RectOf(panel->m_FlipGlow.get()), {-300, 345}, disc, discHalo},
             SidePlace{RectOf(panel->m_ClockwiseBtn.get()),
                       RectOf(panel->m_ClockwiseGlow.get()),
                       {-180, 135},
                       disc,
                       discHalo},
         }) {
        sideways->Landscape(p.button, BOTTOM_RIGHT, p.pos, p.size);
        if (p.halo) sideways->Landscape(p.halo, BOTTOM_RIGHT, p.pos, p.haloSize);
    }

    // Editing: the palette, two rows along the bottom.
    GameObject* design =
        UiBox(world, root, "m_DesignModeObj", {0.5f, 0}, {0, 190}, {PALETTE_CELL * PALETTE_PER_ROW, PALETTE_CELL * 2});
    panel->m_DesignModeObj = design;
    sideways->Landscape(RectOf(design), WHOLE_SCREEN);
    const auto palette = Palette();
    const int sideRows = (static_cast<int>(palette.size()) + PALETTE_SIDE_COLUMNS - 1) / PALETTE_SIDE_COLUMNS;
    for (size_t i = 0; i < palette.size(); ++i) {
        int rowIndex = static_cast<int>(i) / PALETTE_PER_ROW, colIndex = static_cast<int>(i) % PALETTE_PER_ROW;
        Vec2 pos{(colIndex - (PALETTE_PER_ROW - 1) * 0.5f) * PALETTE_CELL, (0.5f - rowIndex) * PALETTE_CELL};
        GameObject* slot = UiBox(world, design, GameFrame::EnumToString(palette[i]), {0.5f, 0.5f}, pos,
                                 {PALETTE_BUTTON, PALETTE_BUTTON});
        // Sideways: columns of three along the right edge, centred on the screen's middle.
        int sideRow = static_cast<int>(i) / PALETTE_SIDE_COLUMNS, sideCol = static_cast<int>(i) % PALETTE_SIDE_COLUMNS;
        sideways->Landscape(RectOf(slot), RIGHT,
                            {-SIDE_COLUMN_X + (sideCol - (PALETTE_SIDE_COLUMNS - 1) * 0.5f) * PALETTE_CELL,
                             ((sideRows - 1) * 0.5f - sideRow) * PALETTE_CELL},
                            {PALETTE_BUTTON, PALETTE_BUTTON});
        auto* bg = slot->AddComponent<engine::Image>();
        bg->SetSprite("ui/panel");
        auto* button = slot->AddComponent<engine::Button>();
        auto* kind = slot->AddComponent<FilledObjBtn>();
        kind->type = palette[i];
        // The picture sits on a child so that the slot keeps its frame.
        auto* image = UiBox(world, slot, "Picture", {0.5f, 0.5f}, {0, 0}, {100, 100})->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        kind->LoadSprite(image);
        panel->m_FilledObjBtnList.push_back(button);
    }
    return root;
}

GameObject* BuildMarker(World& world) {
    GameObject* go = UiBox(world, nullptr, "FilledObjBtn", {0.5f, 0.5f}, {0, 0}, {110, 110});
    auto* image = go->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    // The marker rides under the pointer; it must not catch the clicks meant for the board and buttons.
    image->SetRaycastTarget(false);
    image->SetColor({1, 1, 1, 0.8f});
    go->AddComponent<FilledObjBtn>();
    return go;
}

}  // namespace

void RegisterEditorTemplates(bool replace) {
    if (replace || !engine::Resources::Has(DESIGN_PANEL_PATH))
        engine::Resources::Register(DESIGN_PANEL_PATH, BuildPanel);
    if (replace || !engine::Resources::Has(DesignGamePanel::MARKER_TEMPLATE))
        engine::Resources::Register(DesignGamePanel::MARKER_TEMPLATE, BuildMarker);
}

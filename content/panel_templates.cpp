#include "content/panel_templates.h"

#include <string>
#include <tuple>

#include "board/define.h"
#include "content/ui_parts.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/orientation_layout.h"
#include "engine/ui/page_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "ui/btn_level.h"
#include "ui/btn_today.h"
#include "ui/chapter_screen.h"
#include "ui/ending_panel.h"
#include "ui/level_passed_panel.h"
#include "ui/level_select_panel.h"
#include "ui/logo_panel.h"
#include "ui/main_game_panel.h"
#include "ui/teaching_card.h"
#include "ui/ui_clip_image.h"
#include "ui/ui_clip_panel.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;

namespace {

// One palette with the pieces: deep violet ground, cream cards, coral buttons, gold stars.
constexpr Color BACKDROP = Color::Hex(0x2f2650);
constexpr Color INK = Color::Hex(0x3d2c5e);
constexpr Color PAPER = Color::Hex(0xfff8f0);
constexpr Color MUTED = Color::Hex(0xb7aed0);    // on the violet ground
constexpr Color CAPTION = Color::Hex(0x66598a);  // small print on the cream cards: about 6:1
constexpr Color WHITE = Color::Hex(0xffffff);
constexpr Color COVER = Color::Hex(0x1e1733);
constexpr Color WARNING = Color::Hex(0xffc46b);
constexpr Color GLOW = Color::Hex(0xffd23f);

constexpr Vec2 TOP_LEFT{0, 1}, TOP{0.5f, 1}, TOP_RIGHT{1, 1}, CENTER{0.5f, 0.5f}, BOTTOM{0.5f, 0};
constexpr Vec2 BOTTOM_LEFT{0, 0}, BOTTOM_RIGHT{1, 0};

engine::Text* LabelAt(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, Color c,
                      Vec2 anchor, Vec2 pos, Vec2 box) {
    return AddLabel(UiBox(w, parent, name, anchor, pos, box), text, size, c);
}

// The counters' card and the teaching card over it span the screen less a margin each side: 1000 wide
// on the 1080 of the reference canvas, narrower on a phone taller than 9:16, where the canvas is too.
constexpr float SCORE_CARD_MARGIN = 40;
void AcrossTheTop(GameObject* go, float margin, float centreY, float height) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetOffsetMin({margin, centreY - height / 2});
    rt->SetOffsetMax({-margin, centreY + height / 2});
}

void FullBackdrop(World& w, GameObject* root, Color c) {
    auto* bg = UiNode(w, root, "Backdrop")->AddComponent<engine::Image>();
    bg->SetColor(c);  // catches presses, so nothing underneath is touched
}

// --- level selection -----------------------------------------------------------------------------

constexpr float TILE = 250, TILE_GAP = 40;

void BuildLevelButton(World& w, GameObject* page, int chapter, int inPage) {
    int row = (inPage - 1) / 3, col = (inPage - 1) % 3;
    Vec2 pos{(col - 1) * (TILE + TILE_GAP), (1 - row) * (TILE + TILE_GAP + 20) - 60};
    int level = (chapter - 1) * Define::LEVEL_PER_CHAPTER + inPage;
    GameObject* go = UiBox(w, page, BtnLevel::ObjectName(level), CENTER, pos, {TILE, TILE});
    go->AddComponent<engine::Image>()->SetSprite("ui/panel");
    go->AddComponent<engine::Button>();
    auto* btn = go->AddComponent<BtnLevel>();
    btn->m_Level = inPage;
    btn->m_EnableSprite = "ui/panel";
    btn->m_DisableSprite = "board/frame";
    btn->m_CurrentSprite = "ui/button";

    btn->m_UIText = LabelAt(w, go, "Number", std::to_string(inPage), 100, INK, CENTER, {0, 22}, {TILE, 130});
    btn->m_CornerText = LabelAt(w, go, "Corner", std::to_string(inPage), 56, INK, TOP_LEFT, {50, -42}, {84, 64});
    btn->m_DoorImg = Picture(w, go, "Door", "piece/door", CENTER, {0, 26}, {120, 120})->gameObject();
    btn->m_LockImg = Picture(w, go, "Lock", "ui/lock", CENTER, {0, -72}, {70, 70})->gameObject();
    auto* broken = LabelAt(w, go, "Unplayable", "can't play", 50, WARNING, CENTER, {0, -78}, {TILE, 64});
    broken->SetBold(false);
    btn->m_UnplayableMark = broken->gameObject();
    btn->m_UnplayableMark->SetActive(false);
    // The next level: the hero waves from the corner and the tile says what to do.
    btn->m_CurrentMark = UiNode(w, go, "Current");
    Picture(w, btn->m_CurrentMark, "Hero", "piece/player_smile", TOP_RIGHT, {-14, -14}, {96, 96});
    LabelAt(w, btn->m_CurrentMark, "Play", "PLAY", 56, WHITE, CENTER, {0, -72}, {TILE, 76});
    for (int i = 0; i < 3; ++i) {
        Vec2 at{(i - 1) * 62.f, -78};
        btn->m_StarSlotList.push_back(
            Picture(w, go, "StarSlot" + std::to_string(i), "ui/star_off", CENTER, at, {58, 58})->gameObject());
        btn->m_StarList.push_back(
            Picture(w, go, "Star" + std::to_string(i), "ui/star_on", CENTER, at, {58, 58})->gameObject());
    }
}

GameObject* BuildLevelSelectPanel(World& w) {
    GameObject* root = UiNode(w, nullptr, "LevelSelectPanel");
    auto* panel = root->AddComponent<LevelSelectPanel>();
    FullBackdrop(w, root, BACKDROP);

    auto* sideways = root->AddComponent<engine::OrientationLayout>();
    // Held sideways: the title, the star total and the hint on the left, the pages in the middle.
    sideways->Landscape(RectOf(Picture(w, root, "Logo", "ui/logo", TOP, {0, -170}, {190, 190})), TOP_LEFT, {340, -120},
                        {170, 170});
    sideways->Landscape(RectOf(LabelAt(w, root, "Title", "Quarter Turn", 96, WHITE, TOP, {0, -345}, {1000, 120})),
                        TOP_LEFT, {310, -290}, {900, 120}, 0.62f);

    panel->m_SoundDisableBtn =
        MakeButton(w, root, "m_SoundDisableBtn", "ui/round", TOP_RIGHT, {-110, -110}, {130, 130}, "\xE2\x99\xAA", 70);
    panel->m_SoundEnableBtn = MakeButton(w, root, "m_SoundEnableBtn", "ui/round", TOP_RIGHT, {-110, -110}, {130, 130},
                                         "\xE2\x99\xAA", 70, MUTED);
    // A stroke through the note while sound is off, in gold: it stands out from the dimmed face.
    LabelAt(w, panel->m_SoundEnableBtn->gameObject(), "Off", "/", 90, GLOW, CENTER, {0, 8}, {130, 130});
    // Music beside it, and the motion switch in the other corner; the same stroke marks "off".
    panel->m_MusicDisableBtn =
        MakeButton(w, root, "m_MusicDisableBtn", "ui/round", TOP_RIGHT, {-290, -110}, {130, 130}, "\xE2\x99\xAB", 70);
    panel->m_MusicEnableBtn = MakeButton(w, root, "m_MusicEnableBtn", "ui/round", TOP_RIGHT, {-290, -110}, {130, 130},
                                         "\xE2\x99\xAB", 70, MUTED);
    LabelAt(w, panel->m_MusicEnableBtn->gameObject(), "Off", "/", 90, GLOW, CENTER, {0, 8}, {130, 130});
    panel->m_MotionReduceBtn =
        MakeButton(w, root, "m_MotionReduceBtn", "ui/round", TOP_LEFT, {110, -110}, {130, 130}, "\xE2\x89\x88", 80);
    panel->m_MotionFullBtn = MakeButton(w, root, "m_MotionFullBtn", "ui/round", TOP_LEFT, {110, -110}, {130, 130},
                                        "\xE2\x89\x88", 80, MUTED);
    LabelAt(w, panel->m_MotionFullBtn->gameObject(), "Off", "/", 90, GLOW, CENTER, {0, 8}, {130, 130});
    // The round switches take a press a little beyond their faces, as the small buttons of play do.
    for (engine::Button* b : {panel->m_SoundDisableBtn, panel->m_SoundEnableBtn, panel->m_MusicDisableBtn,
                              panel->m_MusicEnableBtn, panel->m_MotionReduceBtn, panel->m_MotionFullBtn})
        TapMargin(w, b, SMALL_BUTTON_PAD);
    // A word under each switch, so that the pictures need no guessing.
    for (auto [name, text, anchor, x] : {std::tuple{"SoundCaption", "Sound", TOP_RIGHT, -110.f},
                                         std::tuple{"MusicCaption", "Music", TOP_RIGHT, -290.f},
                                         std::tuple{"MotionCaption", "Motion", TOP_LEFT, 110.f}})
        LabelAt(w, root, name, text, 47, MUTED, anchor, {x, -212}, {170, 56})->SetBold(false);

    GameObject* list = UiBox(w, root, "ScrollSnap", CENTER, {0, -110}, {1080, 1300});
    sideways->Landscape(RectOf(list), CENTER, {260, 20}, {1080, 1300}, 0.7f);
    list->AddComponent<engine::Image>()->SetColor(Color::Hex(0xffffff, 0));  // catches drags between tiles
    auto* pages = list->AddComponent<engine::PageList>();
    for (int chapter = 1; chapter <= Define::MAX_CHAPTER; ++chapter) {
        GameObject* page = UiNode(w, list, "Chapter" + std::to_string(chapter));
        auto* screen = page->AddComponent<ChapterScreen>();
        screen->m_Chapter = chapter;
        LabelAt(w, page, "Caption", "Chapter " + std::to_string(chapter), 64, PAPER, TOP, {0, -40}, {900, 90});
        for (int i = 1; i <= Define::LEVEL_PER_CHAPTER; ++i) BuildLevelButton(w, page, chapter, i);
    }
    // The level of the day, in the gap between the chapter's caption and its tiles (held to the pages'
    // middle, as they are, so a taller phone keeps the gap), with the player's rating of it and the
    // streak of days beside it. Held sideways it stands in the left column under the star total.
    GameObject* row = UiBox(w, root, "TodayRow", CENTER, {0, 360}, {900, 120});
    sideways->Landscape(RectOf(row), TOP_LEFT, {380, -560}, {900, 120});
    engine::Button* today =
        MakeButton(w, row, BtnToday::OBJECT_NAME, "ui/button", CENTER, {-200, 0}, {320, 110}, "Today", 52);
    auto* todayBtn = today->gameObject()->AddComponent<BtnToday>();
    TapMargin(w, today, SMALL_BUTTON_PAD);
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{60 + i * 56.f, 28};
        Picture(w, row, "TodayStarSlot" + std::to_string(i), "ui/star_off", CENTER, at, {50, 50});
        todayBtn->m_StarList.push_back(
            Picture(w, row, "TodayStar" + std::to_string(i), "ui/star_on", CENTER, at, {50, 50})->gameObject());
    }
    todayBtn->m_StreakText =
        LabelAt(w, row, "m_StreakText", BtnToday::StreakText(0), 47, MUTED, CENTER, {252, -30}, {550, 60});
    todayBtn->m_StreakText->SetBold(false);

    // The stars earned over all levels, under the last row of tiles.
    GameObject* total = UiBox(w, root, "StarTotal", BOTTOM, {0, 305}, {600, 64});
    sideways->Landscape(RectOf(total), TOP_LEFT, {300, -420}, {600, 64});
    Picture(w, total, "Star", "ui/star_on", CENTER, {-110, 0}, {60, 60});
    panel->m_StarTotalText = LabelAt(w, total, "m_StarTotalText", "0/135", 48, PAPER, CENTER, {50, 0}, {260, 64});
    // One dot per chapter; a tap on a dot turns to its chapter, so each takes a thumb-sized press.
    GameObject* dots = UiBox(w, root, "Dots", BOTTOM, {0, 205}, {700, 140});
    sideways->Landscape(RectOf(dots), BOTTOM, {260, 80}, {700, 140});
    pages->SetDots(dots->GetComponent<engine::RectTransform>(), WHITE, Color::Hex(0xffffff, 0.3f));
    pages->SetDotLayout(30, 140);
    engine::Text* hint = LabelAt(w, root, "Hint", "Swipe to change chapter", 47, MUTED, BOTTOM, {0, 92}, {1000, 60});
    hint->SetBold(false);
    sideways->Landscape(RectOf(hint), BOTTOM_LEFT, {320, 115}, {600, 60});
    // Small and out of the way, below everything the player touches; shown only while a write fails.
    panel->m_SaveFailedText =
        LabelAt(w, root, "m_SaveFailedText", "Progress could not be saved", 47, WARNING, BOTTOM, {0, 36}, {1000, 56});
    sideways->Landscape(RectOf(panel->m_SaveFailedText), BOTTOM_LEFT, {370, 45}, {700, 56});
    panel->m_SaveFailedText->SetBold(false);
    panel->m_SaveFailedText->gameObject()->SetActive(false);
    return root;
}

// --- in-game panel -------------------------------------------------------------------------------

GameObject* BuildMainGamePanel(World& w) {
    GameObject* root = UiNode(w, nullptr, "MainGamePanel");
    auto* panel = root->AddComponent<MainGamePanel>();

    // Halos sit under their buttons and show only while a hint or the stuck cue lights them.
    panel->m_RestartGlow = Halo(w, root, "m_RestartGlow", "ui/glow", TOP_LEFT, {270, -100}, {230, 160});
    panel->m_HomeBtn =
        MakeButton(w, root, "m_HomeBtn", "ui/round", TOP_LEFT, {100, -100}, {130, 130}, "\xE2\x8C\x82", 72);
    // A word, not a circling arrow, so that it cannot be mistaken for the turn buttons below.
    panel->m_RestartBtn =
        MakeButton(w, root, "m_RestartBtn", "ui/button", TOP_LEFT, {270, -100}, {190, 120}, "Retry", 48);
    panel->m_SkipLevelBtn =
        MakeButton(w, root, "m_SkipLevelBtn", "ui/button", TOP_RIGHT, {-150, -100}, {240, 120}, "Skip", 52);
    // The title takes the room between Retry and Skip, however wide the screen is.
    for (engine::Button* b : {panel->m_HomeBtn, panel->m_RestartBtn, panel->m_SkipLevelBtn})
        TapMargin(w, b, SMALL_BUTTON_PAD);
    panel->m_LevelText = LabelAt(w, root, "m_LevelText", "Level", 64, WHITE, TOP, {60, -100}, {380, 100});
    if (auto* rt = panel->m_LevelText->gameObject()->GetComponent<engine::RectTransform>()) {
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetOffsetMin({375, -150});
        rt->SetOffsetMax({-280, -50});
    }

    // The counters' card: the two captions along the top, each over its number, the stars between the
    // numbers and the star line under them.
    GameObject* card = UiBox(w, root, "Score", TOP, {0, -320}, {1000, 280});
    AcrossTheTop(card, SCORE_CARD_MARGIN, -320, 280);
    card->AddComponent<engine::Image>()->SetSprite("ui/panel");
    LabelAt(w, card, "MovesCaption", "MOVES", 47, CAPTION, CENTER, {-320, 95}, {300, 60});
    panel->m_MoveCountText = LabelAt(w, card, "m_MoveCountText", "0", 80, INK, CENTER, {-320, 0}, {260, 100});
    panel->m_StarCountCaption =
        LabelAt(w, card, "m_StarCountCaption", "3 STARS WITHIN", 47, CAPTION, CENTER, {230, 95}, {440, 60});
    panel->m_StarCountText = LabelAt(w, card, "m_StarCountText", "0", 80, INK, CENTER, {230, 0}, {200, 100});
    for (int i = 0; i < 3; ++i) {
        Vec2 at{(i - 1) * 105.f, 5};
        Picture(w, card, "StarSlot" + std::to_string(i), "ui/star_off", CENTER, at, {96, 96});
        panel->m_StarImgList.push_back(
            Picture(w, card, "Star" + std::to_string(i), "ui/star_on", CENTER, at, {96, 96}));
    }
    panel->m_StarText = LabelAt(w, card, "m_StarText", "Star0", 47, CAPTION, CENTER, {0, -92}, {300, 60});
    // A Collect level's goal, right under the counters (and under the teaching card, which covers them):
    // the coins picked up of those on the board.
    panel->m_CoinText = LabelAt(w, root, "m_CoinText", "Coins 0/0", 50, GLOW, TOP, {0, -545}, {700, 70});
    panel->m_CoinText->gameObject()->SetActive(false);

    panel->m_SwipeTipText = LabelAt(w, root, "m_SwipeTipText", "Swipe left or right\nto turn the board", 47, PAPER,
                                    BOTTOM, {0, 370}, {620, 130});
    panel->m_SwipeTipText->SetBold(false);
    panel->m_StuckText =
        LabelAt(w, root, "m_StuckText", MainGamePanel::STUCK_LINE, 47, GLOW, BOTTOM, {0, 490}, {1000, 70});
    panel->m_StuckText->gameObject()->SetActive(false);

    panel->m_UndoGlow = Halo(w, root, "m_UndoGlow", "ui/glow", BOTTOM_LEFT, {120, 385}, {210, 180});
    panel->m_UnclockwiseGlow = Halo(w, root, "m_UnclockwiseGlow", "ui/dot", BOTTOM, {-300, 190}, {250, 250});
    panel->m_FlipGlow = Halo(w, root, "m_FlipGlow", "ui/dot", BOTTOM, {0, 190}, {250, 250});
    panel->m_ClockwiseGlow = Halo(w, root, "m_ClockwiseGlow", "ui/dot", BOTTOM, {300, 190}, {250, 250});
    // Words, like Retry: a curved arrow here would read as the counter-clockwise turn button below it.
    // Held to the screen's sides, so a phone narrower than the reference canvas still shows them whole.
    // Large enough for a thumb on the smallest phone, with a pad beyond the face on every side.
    panel->m_UndoBtn = MakeButton(w, root, "m_UndoBtn", "ui/button", BOTTOM_LEFT, {120, 385}, {170, 140}, "Undo", 48);
    panel->m_HintBtn = MakeButton(w, root, "m_HintBtn", "ui/button", BOTTOM_RIGHT, {-120, 385}, {170, 140}, "Hint", 48);
    TapMargin(w, panel->m_UndoBtn, SMALL_BUTTON_PAD);
    TapMargin(w, panel->m_HintBtn, SMALL_BUTTON_PAD);
    panel->m_UnclockwiseBtn =
        MakeButton(w, root, "m_UnclockwiseBtn", "ui/round", BOTTOM, {-300, 190}, {190, 190}, "\xE2\x86\xBA", 100);
    panel->m_FlipBtn = MakeButton(w, root, "m_FlipBtn", "ui/round", BOTTOM, {0, 190}, {190, 190}, "180\xC2\xB0", 56);
    panel->m_ClockwiseBtn =
        MakeButton(w, root, "m_ClockwiseBtn", "ui/round", BOTTOM, {300, 190}, {190, 190}, "\xE2\x86\xBB", 100);

    // Held sideways the board takes the middle of the screen: home, retry and the counters on its left,
    // the title, skip, undo, hint and the turn buttons on its right (where the thumb of the hand that
    // holds that side turns the board).
    auto* sideways = root->AddComponent<engine::OrientationLayout>();
    sideways->Landscape(RectOf(panel->m_LevelText), TOP_RIGHT, {-300, -235}, {560, 100});
    sideways->Landscape(RectOf(card), TOP_LEFT, {300, -560}, {560, 430});
    // Held sideways each caption stands beside its number, one row each, at a size that keeps the
    // longer one inside the card.
    constexpr float SIDE_CAPTION = 0.84f;
    sideways->Landscape(RectOf(card->transform().Find("MovesCaption")), CENTER, {-80, 160}, {360, 60}, SIDE_CAPTION);
    sideways->Landscape(RectOf(panel->m_MoveCountText), CENTER, {195, 160}, {150, 100});
    sideways->Landscape(RectOf(panel->m_StarCountCaption), CENTER, {-80, 65}, {450, 60}, SIDE_CAPTION);
    sideways->Landscape(RectOf(panel->m_StarCountText), CENTER, {195, 65}, {150, 100});
    for (int i = 0; i < 3; ++i) {
        Vec2 at{(i - 1) * 130.f, -62};
        sideways->Landscape(RectOf(card->transform().Find("StarSlot" + std::to_string(i))), CENTER, at, {110, 110});
        sideways->Landscape(RectOf(panel->m_StarImgList[i]), CENTER, at, {110, 110});
    }
    sideways->Landscape(RectOf(panel->m_StarText), CENTER, {0, -170}, {300, 60}, SIDE_CAPTION);
    sideways->Landscape(RectOf(panel->m_CoinText), TOP_LEFT, {300, -830}, {560, 70});
    sideways->Landscape(RectOf(panel->m_SwipeTipText), BOTTOM_LEFT, {305, 80}, {580, 130});
    sideways->Landscape(RectOf(panel->m_StuckText), TOP, {0, -45}, {1000, 70});
    for (auto [btn, glow, pos] :
         {std::tuple{panel->m_UndoBtn, panel->m_UndoGlow, Vec2{-450, 540}},
          std::tuple{panel->m_HintBtn, static_cast<engine::Image*>(nullptr), Vec2{-150, 540}}}) {
        sideways->Landscape(RectOf(btn), BOTTOM_RIGHT, pos, {170, 140});
        if (glow) sideways->Landscape(RectOf(glow), BOTTOM_RIGHT, pos, {210, 180});
    }
    for (auto [btn, glow, pos] : {std::tuple{panel->m_UnclockwiseBtn, panel->m_UnclockwiseGlow, Vec2{-420, 135}},
                                  std::tuple{panel->m_FlipBtn, panel->m_FlipGlow, Vec2{-300, 345}},
                                  std::tuple{panel->m_ClockwiseBtn, panel->m_ClockwiseGlow, Vec2{-180, 135}}}) {
        sideways->Landscape(RectOf(btn), BOTTOM_RIGHT, pos, {190, 190});
        sideways->Landscape(RectOf(glow), BOTTOM_RIGHT, pos, {250, 250});
    }

    // The teaching card over the counters, just under the top bar, so the whole board stays in sight
    // while the player reads it: picture on the left, the line beside it. Only the card itself catches
    // presses, so the board and the turn buttons stay free.
    // A little wider and taller than the counters' card under it, so that no edge of that card shows.
    GameObject* cardGo = UiBox(w, root, "m_TeachingCard", TOP, {0, -340}, {1010, 340});
    AcrossTheTop(cardGo, SCORE_CARD_MARGIN - 5, -340, 340);
    cardGo->AddComponent<engine::Image>()->SetSprite("ui/panel");
    auto* teaching = cardGo->AddComponent<TeachingCard>();
    teaching->m_CardBtn = cardGo->AddComponent<engine::Button>();
    teaching->m_PictureImg = Picture(w, cardGo, "m_PictureImg", "piece/star", CENTER, {-320, 10}, {210, 210});
    teaching->m_BadgeText = LabelAt(w, cardGo, "m_BadgeText", "", 60, WHITE, CENTER, {-320, 10}, {210, 210});
    teaching->m_LineText = LabelAt(w, cardGo, "m_LineText", "", 47, INK, CENTER, {110, 40}, {640, 230});
    LabelAt(w, cardGo, "TapHint", "Tap to go on", 47, INK, BOTTOM, {110, 42}, {640, 60})->SetBold(false);
    // The arrows that show a swipe (over the board, below the card) and the turn buttons (above the
    // half-turn button, so it goes wherever the button goes); neither catches presses.
    teaching->m_SwipePointer = Picture(w, cardGo, "m_SwipePointer", "ui/arrow_left", CENTER, {0, -300}, {150, 150});
    teaching->m_SwipePointer->SetRaycastTarget(false);
    teaching->m_SwipePointer->gameObject()->SetActive(false);
    teaching->m_ButtonPointer = Picture(w, panel->m_FlipBtn->gameObject(), "m_ButtonPointer", "ui/arrow_down", CENTER,
                                        {0, TeachingCard::BUTTON_POINTER_Y}, {95, 95});
    teaching->m_ButtonPointer->SetRaycastTarget(false);
    teaching->m_ButtonPointer->gameObject()->SetActive(false);
    cardGo->SetActive(false);
    sideways->Landscape(RectOf(cardGo), TOP, {0, -200}, {990, 330});
    panel->m_TeachingCard = teaching;
    return root;
}

// --- level passed --------------------------------------------------------------------------------

GameObject* BuildLevelPassedPanel(World& w) {
    GameObject* root = UiNode(w, nullptr, "LevelPassedPanel");
    auto* panel = root->AddComponent<LevelPassedPanel>();
    FullBackdrop(w, root, Color::Hex(0x140e24, 0.6f));

    GameObject* card = UiBox(w, root, "Card", CENTER, {0, 40}, {880, 800});
    card->AddComponent<engine::Image>()->SetSprite("ui/panel");
    auto* sideways = root->AddComponent<engine::OrientationLayout>();
    sideways->Landscape(RectOf(card), CENTER, {-120, 0}, {880, 800}, 0.95f);
    panel->m_TitleText = LabelAt(w, card, "Title", "Level passed!", 72, INK, TOP, {0, -110}, {820, 110});
    for (int i = 0; i < 3; ++i) {
        Vec2 at{(i - 1) * 230.f, i == 1 ? 70.f : 40.f};
        Picture(w, card, "StarSlot" + std::to_string(i), "ui/star_off", CENTER, at, {200, 200});
        panel->m_StarList.push_back(
            Picture(w, card, "Star" + std::to_string(i), "ui/star_on", CENTER, at, {200, 200})->gameObject());
    }
    panel->m_HomeBtn = MakeButton(w, card, "m_HomeBtn", "ui/button", BOTTOM, {-280, 150}, {250, 140}, "Levels", 52);
    panel->m_RestartBtn = MakeButton(w, card, "m_RestartBtn", "ui/button", BOTTOM, {0, 150}, {250, 140}, "Replay", 52);
    panel->m_NextBtn = MakeButton(w, card, "m_NextBtn", "ui/button", BOTTOM, {280, 150}, {250, 140}, "Next", 52);
    // Under the card, for a level that came as a code: hand it on.
    panel->m_ShareBtn = MakeButton(w, root, "m_ShareBtn", "ui/button", CENTER, {0, -480}, {320, 140},
                                   LevelPassedPanel::SHARE_LABEL, 52);
    panel->m_ShareBtn->gameObject()->SetActive(false);
    sideways->Landscape(RectOf(panel->m_ShareBtn), CENTER, {560, -250}, {320, 140});
    return root;
}

// --- the ending ----------------------------------------------------------------------------------

GameObject* BuildEndingPanel(World& w) {
    GameObject* root = UiNode(w, nullptr, "EndingPanel");
    auto* panel = root->AddComponent<EndingPanel>();
    FullBackdrop(w, root, BACKDROP);
    // Held sideways the pictures stand on the left and the words on the right.
    auto* sideways = root->AddComponent<engine::OrientationLayout>();
    auto place = [&](engine::RectTransform* rt, Vec2 pos, Vec2 size) { sideways->Landscape(rt, CENTER, pos, size); };
    place(RectOf(Picture(w, root, "Logo", "ui/logo", CENTER, {0, 520}, {300, 300})), {-560, 130}, {300, 300});
    place(RectOf(Picture(w, root, "Hero", "piece/player_smile", CENTER, {0, 250}, {200, 200})), {-560, -180},
          {200, 200});
    panel->m_TitleText = LabelAt(w, root, "m_TitleText", EndingPanel::TITLE, 84, WHITE, CENTER, {0, 40}, {1000, 120});
    place(RectOf(panel->m_TitleText), {300, 300}, {1000, 120});
    engine::Text* line = LabelAt(w, root, "Line", "All 45 levels passed.\nReplay any of them for more stars.", 47,
                                 MUTED, CENTER, {0, -110}, {1000, 130});
    line->SetBold(false);
    place(RectOf(line), {300, 140}, {1000, 130});
    place(RectOf(Picture(w, root, "Star", "ui/star_on", CENTER, {-340, -290}, {110, 110})), {-40, -40}, {110, 110});
    panel->m_StarText = LabelAt(w, root, "m_StarText", "Stars 0 of 135", 64, PAPER, CENTER, {60, -290}, {620, 100});
    place(RectOf(panel->m_StarText), {360, -40}, {620, 100});
    panel->m_HomeBtn = MakeButton(w, root, "m_HomeBtn", "ui/button", CENTER, {0, -520}, {320, 150}, "Levels", 56);
    place(RectOf(panel->m_HomeBtn), {300, -260}, {320, 150});
    return root;
}

// --- circle wipe and logo ------------------------------------------------------------------------

GameObject* BuildUIClipPanel(World& w) {
    GameObject* root = UiNode(w, nullptr, "UIClipPanel");
    root->AddComponent<engine::Canvas>();
    auto* panel = root->AddComponent<UIClipPanel>();
    GameObject* cover = UiNode(w, root, "Cover");
    cover->AddComponent<engine::Image>()->SetColor(COVER);
    cover->AddComponent<UIClipImage>();
    panel->m_CenterImg = UiBox(w, root, "m_CenterImg", CENTER, {0, 0}, {20, 20})->GetComponent<engine::RectTransform>();
    return root;
}

GameObject* BuildLogoPanel(World& w) {
    GameObject* root = UiNode(w, nullptr, "LogoPanel");
    root->AddComponent<engine::Canvas>()->SetSortingOrder(LogoPanel::SORTING_ORDER);
    root->AddComponent<LogoPanel>();
    FullBackdrop(w, root, BACKDROP);
    Picture(w, root, "Logo", "ui/logo", CENTER, {0, 120}, {420, 420});
    LabelAt(w, root, "Title", "Quarter Turn", 110, WHITE, CENTER, {0, -200}, {1000, 140});
    return root;
}

// Template builders run inside one build batch, so the panel's components find each other.
void Register(const char* path, GameObject* (*build)(World&)) {
    engine::Resources::Register(path, [build](World& w) {
        w.BeginBuild();
        GameObject* root = build(w);
        w.EndBuild();
        return root;
    });
}

}  // namespace

void RegisterPanelTemplates() {
    Register(LEVEL_SELECT_PANEL_PATH, BuildLevelSelectPanel);
    Register(MAIN_GAME_PANEL_PATH, BuildMainGamePanel);
    Register(LEVEL_PASSED_PANEL_PATH, BuildLevelPassedPanel);
    Register(UI_CLIP_PANEL_PATH, BuildUIClipPanel);
    Register(LOGO_PANEL_PATH, BuildLogoPanel);
    Register(ENDING_PANEL_PATH, BuildEndingPanel);
}

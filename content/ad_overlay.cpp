/*
 * Mirrors the ads service on screen by asking it every LateUpdate: the page is built when an ad is
 * first found showing, its texts are refreshed while it runs, and it is taken down once the
 * service shows none. The skip button only tells the service, so the page itself goes in a later
 * LateUpdate.
 */
#include "content/ad_overlay.h"

#include <cmath>
#include <limits>

#include "content/ui_parts.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/world.h"
#include "sdk/ads_service.h"

namespace {

engine::Text* AddText(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                      int fontSize) {
    auto* text = UiBox(parent->world(), parent, name, {0.5f, 0.5f}, pos, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor({1, 1, 1, 1});
    return text;
}

}  // namespace

std::string AdOverlay::countdownText() const { return m_Countdown ? m_Countdown->text() : std::string(); }

float AdOverlay::StillFor() const {
    // The condition covers both the ad and the page: 0 while either is there, infinity once both
    // are gone.
    return GameSDK::AdsService::Instance().isShowing() || m_Page ? 0.f : std::numeric_limits<float>::infinity();
}

void AdOverlay::LateUpdate() {
    GameSDK::AdsService& ads = GameSDK::AdsService::Instance();
    if (!ads.isShowing()) {
        TakeDown();
        return;
    }
    if (!m_Page) Build();
    if (m_Title) {
        bool rewarded = ads.currentPlacement() == GameSDK::AdsService::REWARD_PLACEMENT;
        m_Title->SetText(rewarded ? "Rewarded video" : "Video ad");
    }
    // Rounded up, so 2.1 seconds left reads 3 and 0 appears only when no time is left.
    if (m_Countdown) m_Countdown->SetText("Ad ends in " + std::to_string(static_cast<int>(std::ceil(ads.timeLeft()))));
}

void AdOverlay::OnDestroy() { TakeDown(); }

void AdOverlay::Build() {
    engine::World& world = gameObject()->world();
    engine::GameObject* page = world.CreateObject("AdOverlayPage");
    page->AddComponent<engine::RectTransform>()->Stretch();
    page->AddComponent<engine::Canvas>()->SetSortingOrder(SORTING_ORDER);
    auto* scaler = page->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    // The page itself takes every press, so nothing under the ad can be played.
    page->AddComponent<engine::Image>()->SetColor({0.05f, 0.05f, 0.08f, 0.94f});
    world.System<engine::UIEventSystem>();

    m_Title = AddText(page, "Title", {0, 300}, {900, 120}, 72);
    m_Countdown = AddText(page, "Countdown", {0, 100}, {900, 120}, 56);

    engine::GameObject* skip = UiBox(world, page, SKIP_BUTTON_NAME, {0.5f, 0.5f}, {0, -200}, {420, 140});
    skip->AddComponent<engine::Image>()->SetColor({0.9f, 0.75f, 0.2f, 1});
    // The listener captures nothing and reaches the service directly, so it does not depend on
    // this component.
    skip->AddComponent<engine::Button>()->onClick.AddListener([] { GameSDK::AdsService::Instance().Skip(); });
    engine::Text* label = AddText(skip, "Label", {0, 0}, {420, 140}, 56);
    label->SetText("Skip");
    label->SetColor({0.1f, 0.1f, 0.1f, 1});
    // Once this is set, LateUpdate no longer builds, which keeps it to one page per ad.
    m_Page = page;
}

// Runs on every frame without an ad and again on destruction, so it must do nothing when there is
// no page.
void AdOverlay::TakeDown() {
    if (m_Page) gameObject()->world().Destroy(m_Page.get());
    m_Page = nullptr;
}

/*
 * Lays the active children of an object side by side as pages and scrolls between them by drag,
 * flick, dot or call. m_Scroll, in canvas units, is the shared state: drags and the snap animation
 * write it, and LayoutChildren turns it into page offsets. Each change therefore bumps
 * LayoutVersion so that layout runs again. A released drag ends in SetPage, which starts the snap
 * that Update then plays.
 */
#include "engine/ui/page_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace engine {

std::vector<RectTransform*> PageList::Pages() const {
    std::vector<RectTransform*> pages;
    for (Transform* ch : transform().children()) {
        GameObject& go = ch->gameObject();
        if (go.isDestroyed() || !go.activeSelf()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        // The dot row may itself be a child of the list and must not count as a page.
        if (rt && rt != m_Dots.get()) pages.push_back(rt);
    }
    return pages;
}

int PageList::pageCount() const { return static_cast<int>(Pages().size()); }

void PageList::SetStartingPage(int page) {
    m_StartingPage = page;
    SetPage(page, false);
}

void PageList::SetPage(int page, bool animate) {
    // Where the pages stand is worked out by the layout: it has to run again.
    LayoutVersion::Bump();
    int count = pageCount();
    // With no pages yet the index is kept as asked, and LayoutChildren clamps it once pages exist.
    // Clamping here would give std::clamp an upper bound below its lower one.
    if (count > 0)
        page = std::clamp(page, 0, count - 1);
    else
        page = std::max(page, 0);
    ChangePage(page);
    // Before the first layout there is no width to animate over, so the page is set at once.
    if (animate && m_Placed && m_Width > 0) {
        m_Snapping = true;
        m_SnapFrom = m_Scroll;
        m_SnapTime = 0;
    } else {
        m_Snapping = false;
        m_Scroll = m_Page * m_Width;
    }
}

void PageList::ChangePage(int page) {
    if (page == m_Page) return;
    m_Page = page;
    if (onPageChanged) onPageChanged(page);
}

void PageList::SetDots(RectTransform* container, Color on, Color off) {
    m_Dots = Ref<RectTransform>(container);
    m_DotOn = on;
    m_DotOff = off;
    LayoutVersion::Bump();
    // Creates the missing dots now, so the next layout already finds them.
    Update();
}

void PageList::SetDotLayout(float size, float pitch) {
    LayoutVersion::Bump();
    m_DotSize = std::max(size, 1.f);
    // A pitch no smaller than the dot keeps the gap and the tap padding from going negative.
    m_DotPitch = std::max(pitch, m_DotSize);
    if (RectTransform* dots = m_Dots.get())
        for (int i = 0; i < dots->transform().childCount(); ++i)
            if (Transform* tap = dots->transform().GetChild(i)->Find("Tap")) PlaceDotTap(tap);
}

void PageList::PlaceDotTap(Transform* tap) const {
    auto* rt = tap->gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Size 20 and pitch 50 give a pad of 15, so each tap square is 50 wide and meets its neighbour
    // without overlapping.
    float pad = (m_DotPitch - m_DotSize) / 2;
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({-pad, -pad});
    rt->SetOffsetMax({pad, pad});
}

float PageList::StillFor() const {
    if (m_Snapping) return 0.f;
    // Missing dots are made only in Update, so it must not be reported as still until they exist.
    if (RectTransform* dots = m_Dots.get(); dots && dots->transform().childCount() < pageCount()) return 0.f;
    return std::numeric_limits<float>::infinity();
}

void PageList::Update() {
    if (m_Snapping) {
        LayoutVersion::Bump();
        m_SnapTime += world().deltaTime();
        // Taken afresh each frame, because a layout during the snap may change the width.
        float target = m_Page * m_Width;
        float t = m_SnapDuration > 0 ? std::min(m_SnapTime / m_SnapDuration, 1.f) : 1.f;
        m_Scroll = m_SnapFrom + (target - m_SnapFrom) * easing::OutQuad(t);
        if (t >= 1) {
            m_Scroll = target;
            m_Snapping = false;
        }
    }
    // Dots are made here rather than in layout, which must not add objects to the scene it walks.
    if (RectTransform* dots = m_Dots.get()) {
        int want = pageCount(), have = dots->transform().childCount();
        // Starts at the existing count, so only missing dots are added. Surplus ones are hidden by
        // LayoutChildren, not destroyed.
        for (int i = have; i < want; ++i) {
            GameObject* dot = world().CreateObject("Dot" + std::to_string(i), &dots->transform());
            dot->AddComponent<RectTransform>();
            auto* img = dot->AddComponent<Image>();
            img->SetSprite("ui/dot");
            img->SetRaycastTarget(false);
            // A clear square round the dot takes the press for it.
            GameObject* tap = world().CreateObject("Tap", &dot->transform());
            tap->AddComponent<RectTransform>();
            tap->AddComponent<Image>()->SetColor(Color::Hex(0xffffff, 0));
            PlaceDotTap(&tap->transform());
            // The listener holds a Ref, not a bare pointer, so a click after the list is gone does
            // nothing.
            Ref<PageList> self(this);
            dot->AddComponent<Button>()->onClick.AddListener([self, i] {
                if (self) self->SetPage(i, true);
            });
        }
    }
}

void PageList::LayoutChildren(RectTransform& self) {
    float scale = self.renderScale() > 0 ? self.renderScale() : 1;
    float pageWidth = self.canvasRect().w / scale;
    if (pageWidth > 0 && self.screenRect().w > 0) m_PixelsPerUnit = self.screenRect().w / pageWidth;
    // Pages stand at least a screen's width apart, so that a list narrower than a wide screen shows one
    // page at rest and none of its neighbours.
    float width = pageWidth;
    // At 1.5 pixels per unit, a 600-unit list on a 1200-pixel screen gets pages 800 units apart.
    if (m_PixelsPerUnit > 0) width = std::max(width, static_cast<float>(Screen::width()) / m_PixelsPerUnit);
    auto pages = Pages();
    int count = static_cast<int>(pages.size());
    // At rest the scroll is derived again from the page, so a resize keeps the same page in view.
    // During a snap or drag it is scaled instead: width 1000 to 2000 turns scroll 500 into 1000.
    if (!m_Placed || (!m_Snapping && !m_Dragging)) {
        if (count > 0) m_Page = std::clamp(m_Page, 0, count - 1);
        m_Scroll = m_Page * width;
        m_Placed = true;
    } else if (m_Width > 0 && width != m_Width) {
        m_Scroll *= width / m_Width;
        m_SnapFrom *= width / m_Width;
    }
    m_Width = width;
    for (int i = 0; i < count; ++i) {
        float x = i * width - m_Scroll;
        pages[i]->SetAnchors({0, 0}, {1, 1});
        // Equal left and right offsets shift the page without changing its size.
        pages[i]->SetOffsetMin({x, 0});
        pages[i]->SetOffsetMax({x, 0});
    }
    if (RectTransform* dots = m_Dots.get()) {
        // A centred row; the dot of the page in view is lit.
        int n = std::min(dots->transform().childCount(), count);
        // Three dots of size 20 at pitch 50 total 120, which puts them at x -50, 0 and 50.
        float size = m_DotSize, gap = m_DotPitch - m_DotSize, total = n * size + (n - 1) * gap;
        // Follows the scroll rather than m_Page, so the lit dot changes halfway through a drag.
        // The clamp covers scrolling past the ends.
        int shown = count > 0 ? std::clamp(static_cast<int>(std::lround(m_Width > 0 ? m_Scroll / m_Width : m_Page)), 0,
                                           count - 1)
                              : 0;
        for (int i = 0; i < dots->transform().childCount(); ++i) {
            GameObject& d = dots->transform().GetChild(i)->gameObject();
            d.SetActive(i < n);
            auto* rt = d.GetComponent<RectTransform>();
            if (rt) rt->Place({0.5f, 0.5f}, {-total / 2 + size / 2 + i * (size + gap), 0}, {size, size});
            if (auto* img = d.GetComponent<Image>()) img->SetColor(i == shown ? m_DotOn : m_DotOff);
        }
    }
}

void PageList::OnBeginDrag(const PointerEventData&) {
    LayoutVersion::Bump();
    m_Dragging = true;
    // Stops a running snap, which would otherwise overwrite the dragged scroll in Update. The drag
    // goes on from wherever the snap had got to.
    m_Snapping = false;
    m_DragStartScroll = m_Scroll;
    m_DragStartTime = world().unscaledTime();
}

void PageList::OnDrag(const PointerEventData& e) {
    if (!m_Dragging) return;
    float moved = (e.position.x - e.pressPosition.x) / (m_PixelsPerUnit > 0 ? m_PixelsPerUnit : 1);
    float s = m_DragStartScroll - moved;
    // Past either end the pages follow the finger only reluctantly.
    float maxScroll = std::max(0, pageCount() - 1) * m_Width;
    if (s < 0)
        s *= 0.35f;
    else if (s > maxScroll)
        s = maxScroll + (s - maxScroll) * 0.35f;
    m_Scroll = s;
    LayoutVersion::Bump();
}

void PageList::OnEndDrag(const PointerEventData& e) {
    if (!m_Dragging) return;
    // Takes in the release position. This must come before the flag is cleared, since OnDrag
    // returns early without it.
    OnDrag(e);
    m_Dragging = false;
    if (m_Width <= 0) return;
    float moved = (e.position.x - e.pressPosition.x) / (m_PixelsPerUnit > 0 ? m_PixelsPerUnit : 1);
    // The floor of a millisecond avoids dividing by zero when press and release share a frame.
    double held = std::max(world().unscaledTime() - m_DragStartTime, 1e-3);
    // Counts from where the drag began, not from m_Page, which may already name the goal of an
    // interrupted snap.
    int base = static_cast<int>(std::lround(m_DragStartScroll / m_Width));
    // At width 1000, 120 units in 0.05 seconds is 2400 a second, above the 1500 needed, so even
    // this short swipe turns the page.
    bool flick = std::abs(moved) > 0.05f * m_Width && std::abs(moved) / held > 1.5 * m_Width;
    int target = static_cast<int>(std::lround(m_Scroll / m_Width));
    // A finger moving left goes forward. One drag turns at most one page from the base, and a
    // slow, short one settles on the nearest.
    if (-moved > m_TurnThreshold * m_Width || (flick && moved < 0))
        target = base + 1;
    else if (moved > m_TurnThreshold * m_Width || (flick && moved > 0))
        target = base - 1;
    // Clamps a target beyond either end, so a pull past the first page springs back to it.
    SetPage(target, true);
}

}  // namespace engine

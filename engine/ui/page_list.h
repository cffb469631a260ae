// A horizontally snapping list of pages: the pages are the active children of the list's object (each
// page fills the list's rectangle, side by side); a drag moves them with the pointer and on release
// they snap to a page with an ease-out glide. A drag past a fifth of the page width (or a quick flick)
// turns one page; otherwise the list snaps back to the nearest page. Optional dots show the page.
#pragma once
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"

namespace engine {

class Image;

class PageList : public Component, public ILayoutController, public IDragHandler {
public:
    int pageCount() const;
    // The page the list shows or is snapping to.
    int currentPage() const { return m_Page; }
    int startingPage() const { return m_StartingPage; }
    // The page shown when the list first lays out; also jumps there when set later.
    void SetStartingPage(int page);
    // Clamped to the pages there are; animate glides there, otherwise it jumps.
    void SetPage(int page, bool animate);
    void NextPage() { SetPage(m_Page + 1, true); }
    void PreviousPage() { SetPage(m_Page - 1, true); }
    bool isSnapping() const { return m_Snapping; }
    // Scroll position in pages (1.5 = halfway between the second and the third page).
    float scrollPages() const { return m_Width > 0 ? m_Scroll / m_Width : static_cast<float>(m_Page); }

    float snapDuration() const { return m_SnapDuration; }
    void SetSnapDuration(float s) { m_SnapDuration = s; }
    // Fraction of the page width a drag must pass to turn a page.
    void SetTurnThreshold(float fraction) { m_TurnThreshold = fraction; }

    // A row of dots, one per page, placed in `container` (which is not a page itself).
    void SetDots(RectTransform* container, Color on = Color::Hex(0xffffff), Color off = Color::Hex(0xffffff, 0.35f));
    RectTransform* dotContainer() const { return m_Dots.get(); }
    // The dots' size and the distance between their centres, in canvas units. Each dot is a button that
    // turns to its page, pressed anywhere in the square of that pitch around it.
    void SetDotLayout(float size, float pitch);

    std::function<void(int)> onPageChanged;

    void Update() override;
    // Still unless it is snapping to a page or has dots to make.
    float StillFor() const override;
    void LayoutChildren(RectTransform& self) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    std::vector<RectTransform*> Pages() const;
    void ChangePage(int page);
    void PlaceDotTap(Transform* tap) const;

    int m_Page = 0, m_StartingPage = 0;
    bool m_Placed = false, m_Snapping = false, m_Dragging = false;
    float m_Scroll = 0, m_Width = 0, m_PixelsPerUnit = 1;
    float m_SnapFrom = 0, m_SnapTime = 0, m_SnapDuration = 0.3f, m_TurnThreshold = 0.2f;
    float m_DragStartScroll = 0;
    double m_DragStartTime = 0;
    Ref<RectTransform> m_Dots;
    Color m_DotOn, m_DotOff;
    float m_DotSize = 24, m_DotPitch = 40;
};

}  // namespace engine

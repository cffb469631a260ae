#include "ui/teaching_card.h"

#include "board/level_mgr.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/log.h"
#include "tables/td_teaching.h"
#include "ui/teaching_mgr.h"
#include "ui/ui_mgr.h"

void TeachingCard::Awake() {
    if (m_CardBtn) m_CardBtn->onClick.AddListener([this] { OnTap(); });
    // A tap anywhere counts; a swipe's own move puts the card away first (see Update).
    m_TouchEnd = engine::Gestures::OnTouchEnd(this, [this](const engine::Gesture&) {
        if (isShowing()) OnTap();
    });
}

bool TeachingCard::LevelTouched() {
    LevelMgr* mgr = LevelMgr::Instance();
    return !mgr || !mgr->isLevelRunning() || mgr->IsRotating() || mgr->GetMoveCount() > 0 || mgr->isLevelPassed();
}

bool TeachingCard::LevelLeft() {
    // A level is started from the selection or the passed panel before they close, so only a card that
    // is already up goes when one of them is open.
    UIMgr* ui = UIMgr::Instance();
    return ui->IsPanelOpened(UIId::LevelSelectPanel) || ui->IsPanelOpened(UIId::LevelPassedPanel);
}

std::string TeachingCard::WrapLine(const std::string& line, size_t width) {
    std::string out, row;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(start, end - start);
        if (!word.empty()) {
            if (!row.empty() && row.size() + 1 + word.size() > width) {
                out += (out.empty() ? "" : "\n") + row;
                row.clear();
            }
            row += (row.empty() ? "" : " ") + word;
        }
        start = end + 1;
    }
    if (!row.empty()) out += (out.empty() ? "" : "\n") + row;
    return out;
}

void TeachingCard::Show(std::vector<const TDTeaching*> cards) {
    m_Cards = std::move(cards);
    m_Index = 0;
    m_TapPending = false;
    if (m_Cards.empty() || LevelTouched()) {
        Hide();
        return;
    }
    gameObject()->SetActive(true);
    ShowCurrent();
}

void TeachingCard::ShowCurrent() {
    const TDTeaching* card = m_Cards[m_Index];
    if (m_PictureImg) m_PictureImg->SetSprite(card->picture());
    if (m_BadgeText) m_BadgeText->SetText(card->badge());
    if (m_LineText) m_LineText->SetText(WrapLine(card->line(), LINE_WIDTH));
    TeachingMgr::Instance()->MarkSeen(card->topic());
    GameFrame::Log::i("Teaching card: " + card->topic());
}

void TeachingCard::Hide() {
    m_Cards.clear();
    m_Index = 0;
    m_TapPending = false;
    gameObject()->SetActive(false);
}

void TeachingCard::OnTap() { m_TapPending = true; }

bool TeachingCard::isShowing() const { return gameObject()->activeSelf() && m_Index < m_Cards.size(); }

std::string TeachingCard::topic() const { return isShowing() ? m_Cards[m_Index]->topic() : std::string(); }

void TeachingCard::Update() {
    if (!isShowing()) return;
    if (LevelTouched() || LevelLeft()) {
        Hide();
        return;
    }
    if (!m_TapPending) return;
    m_TapPending = false;
    if (++m_Index < m_Cards.size())
        ShowCurrent();
    else
        Hide();
}

/*
 * Exercises the event bus: handlers are registered under a key, a send calls them in registration
 * order, and handlers change the list while a send is walking it. The receivers append their names
 * to one journal held by the fixture, so both order and number of calls are compared as a list of
 * strings. Each test starts on a new bus from ResetInstance, so registrations do not leak from one
 * test to the next.
 */
#include "frame/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"

using namespace GameFrame;

namespace {

// A receiver that notes each call in a shared journal and may run an action while it is called.
struct Receiver {
    Receiver(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> during;
    // Only the address is kept. Read through it after a send only if the sent list is still alive,
    // as the shared empty list is; a temporary EventParam is gone once the Send statement ends.
    const EventParam* lastParam = nullptr;
    int lastKey = -1;

    void OnEventCall(int key, const EventParam& param) {
        journal->push_back(name);
        lastKey = key;
        lastParam = &param;
        // Runs after the journal entry is written, so names added by a nested send come after this
        // receiver's own.
        if (during) during();
    }
    // Same signature as OnEventCall, so a test can build two handlers that differ in the method
    // alone.
    void Other(int, const EventParam&) { journal->push_back(name + "'"); }
    // Builds a new handler at each call. Unregistering with it works because handlers compare by
    // receiver and method, not by which object was registered.
    OnEvent handler() { return OnEvent::Of(this, &Receiver::OnEventCall); }
};

// The members are public because the lambdas in the walk test reach them through an EventBusTest
// reference.
class EventBusTest : public ::testing::Test {
public:
    // A fresh bus per test; the shared one of the process is not touched.
    void SetUp() override { bus = EventSystem::ResetInstance(); }
    EventSystem* bus = nullptr;
    std::vector<std::string> journal;
    Receiver a{"A", &journal}, b{"B", &journal}, c{"C", &journal}, d{"D", &journal};
    static constexpr EventId KEY = EventId::OnGetStar;

    // The order A, B, C is what the expected journals rely on. A failed ASSERT_TRUE leaves only
    // this helper, not the test that called it.
    void RegisterABC() {
        for (Receiver* r : {&a, &b, &c}) ASSERT_TRUE(bus->Register(KEY, r->handler()));
    }
};

TEST_F(EventBusTest, HandlerIdentityIsReceiverAndMethod) {
    EXPECT_EQ(a.handler(), a.handler());
    EXPECT_FALSE(a.handler() == b.handler());
    EXPECT_FALSE(a.handler() == OnEvent::Of(&a, &Receiver::Other));
}

TEST_F(EventBusTest, DuplicateRegistrationWarnsWithKeyNameAndCallsOnce) {
    engine::ScopedLogCapture log;
    EXPECT_TRUE(bus->Register(EventId::OnGetStar, a.handler()));
    EXPECT_FALSE(bus->Register(EventId::OnGetStar, a.handler()));
    // Compares the whole log, so it also proves that the first registration logged nothing.
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"Already Register Same Event:OnGetStar"});
    EXPECT_TRUE(bus->Send(EventId::OnGetStar, EventParam{3}));
    EXPECT_EQ(journal, std::vector<std::string>{"A"});

    // A plain integer key prints as its number.
    EXPECT_TRUE(bus->Register(77, a.handler()));
    EXPECT_FALSE(bus->Register(77, a.handler()));
    EXPECT_TRUE(log->Contains("Already Register Same Event:77"));
}

TEST_F(EventBusTest, HandlerWithoutReceiverIsRefused) {
    engine::ScopedLogCapture log;
    Receiver* nobody = nullptr;
    EXPECT_FALSE(bus->Register(EventId::OnNextLevel, OnEvent::Of(nobody, &Receiver::OnEventCall)));
    EXPECT_FALSE(bus->Register(EventId::OnNextLevel, OnEvent{}));
    EXPECT_TRUE(log->Contains("Event handler without a receiver refused:OnNextLevel"));
    // Nothing was entered, so a send finds no one to call.
    EXPECT_FALSE(bus->Send(EventId::OnNextLevel, EventParam{1}));
}

TEST_F(EventBusTest, OneHandlerUnderSeveralIdsGetsEachSendsKey) {
    bus->Register(EventId::OnNextLevel, a.handler());
    bus->Register(FrameEventId::OnStartGame, a.handler());
    bus->Send(EventId::OnNextLevel, EventParam{5});
    // The handler is told the key of the send as an int, which lets one method serve several ids:
    // OnNextLevel arrives as 0, OnStartGame as 5000.
    EXPECT_EQ(a.lastKey, 0);
    bus->Send(FrameEventId::OnStartGame);
    EXPECT_EQ(a.lastKey, 5000);
    EXPECT_EQ(journal.size(), 2u);
    // Enumeration and integer keys meet in one id space.
    bus->Send(5000);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(EventBusTest, SendResultForUnknownEmptiedAndResetIds) {
    EXPECT_FALSE(bus->Send(EventId::OnGridSpawned));
    bus->Register(KEY, a.handler());
    bus->UnRegister(KEY, a.handler());
    bus->UnRegister(KEY, a.handler());                   // not registered any more: ignored
    bus->UnRegister(EventId::OnNextLevel, a.handler());  // id never used: ignored
    // The result says whether the id has an entry, not whether a handler ran. Taking out the last
    // handler leaves the emptied entry behind, so this is true with no calls; OnCacheReset drops
    // the entry itself, and the same send then gives false.
    EXPECT_TRUE(bus->Send(KEY));
    EXPECT_TRUE(journal.empty());

    bus->Register(KEY, a.handler());
    bus->OnCacheReset();
    EXPECT_FALSE(bus->Send(KEY));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(bus->Register(KEY, a.handler()));
    EXPECT_TRUE(bus->Send(KEY));
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventBusTest, ParameterlessSendsShareOneEmptyList) {
    bus->Register(KEY, a.handler());
    bus->Register(KEY, b.handler());
    bus->Send(KEY);
    ASSERT_NE(a.lastParam, nullptr);
    EXPECT_TRUE(a.lastParam->empty());
    EXPECT_EQ(a.lastParam, b.lastParam);
    const EventParam* first = a.lastParam;
    bus->Send(KEY);
    EXPECT_EQ(a.lastParam, first);
    EXPECT_EQ(first, &EventSystem::emptyParam());

    EventParam args{7};
    bus->Send(KEY, args);
    // A list passed by the caller reaches the handler as the same object, not as a copy.
    EXPECT_EQ(a.lastParam, &args);
}

// Changes made to the list by a handler while a send walks it.
TEST_F(EventBusTest, WalkFollowsChangesMadeDuringTheSend) {
    // The journal is compared twice: "first" is the send during which the arranged action runs,
    // "second" a plain send afterwards that shows which handlers are still registered.
    struct Case {
        const char* what;
        std::function<void(EventBusTest&)> arrange;
        std::vector<std::string> first, second;
    };
    std::vector<Case> cases = {
        {"B removes itself",
         [](EventBusTest& t) { t.b.during = [&t] { t.bus->UnRegister(KEY, t.b.handler()); }; },
         {"A", "B", "C"},
         {"A", "C"}},
        {"A removes B",
         [](EventBusTest& t) { t.a.during = [&t] { t.bus->UnRegister(KEY, t.b.handler()); }; },
         {"A", "C"},
         {"A", "C"}},
        {"A registers D",
         [](EventBusTest& t) { t.a.during = [&t] { t.bus->Register(KEY, t.d.handler()); }; },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D"}},
        {"A removes itself and B: B still runs once, then the walk ends",
         [](EventBusTest& t) {
             // B is already unregistered when the walk reaches it, yet it is called, while C is
             // skipped though it stays registered and gets the second send. A receiver
             // unregistered during a send must therefore stay alive until that send has ended.
             t.a.during = [&t] {
                 t.bus->UnRegister(KEY, t.a.handler());
                 t.bus->UnRegister(KEY, t.b.handler());
             };
         },
         {"A", "B"},
         {"C"}},
        {"B clears the whole bus: the send in progress finishes",
         [](EventBusTest& t) { t.b.during = [&t] { t.bus->OnCacheReset(); }; },
         {"A", "B", "C"},
         {}},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.what);
        // SetUp runs once for the whole test, not once for each case, so the bus, the journal and
        // the actions of the previous case are cleared here.
        bus = EventSystem::ResetInstance();
        journal.clear();
        for (Receiver* r : {&a, &b, &c, &d}) r->during = nullptr;
        RegisterABC();
        test.arrange(*this);
        bus->Send(KEY);
        EXPECT_EQ(journal, test.first);
        journal.clear();
        // Without this the arranged action would run again and change the list during the second
        // send too.
        for (Receiver* r : {&a, &b, &c, &d}) r->during = nullptr;
        bus->Send(KEY);
        EXPECT_EQ(journal, test.second);
    }
}

TEST_F(EventBusTest, NestedSendRunsToTheEndFirst) {
    bus->Register(KEY, a.handler());
    bus->Register(KEY, b.handler());
    bus->Register(EventId::OnNextLevel, c.handler());
    a.during = [this] { bus->Send(EventId::OnNextLevel, EventParam{1}); };
    bus->Send(KEY);
    // C comes before B because the inner send is an ordinary nested call: it finishes before A
    // returns, and only then does the outer walk go on.
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(EventBusTest, ThrowingHandlerStopsTheSendAndReachesTheSender) {
    RegisterABC();
    b.during = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(bus->Send(KEY), std::runtime_error);
    // C is missing because the exception leaves Send from B's call, before the walk gets to C.
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
}

}  // namespace

/*
 * A factory makes or caches states by id, and a machine moves an owner between them; these tests
 * fix the order of calls and the messages logged on failure. Each test state writes its name and
 * the call into the owner's journal, so a whole transition can be compared as a list of strings.
 * The machine asks its factory only when a state is requested by id, and a failed request leaves
 * the state in place. States can also be handed to the machine directly, without a factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "toolbox/fsm_state_machine.h"
#include "toolbox/fsm_state_transition.h"

using namespace GameFrame;

namespace {
// The numbers matter: some tests address the factory by plain integer, with 1 for Walk and 2 for
// Jump.
enum class StateId { Walk = 1, Jump = 2, Swim = 3 };
}  // namespace

// A specialization has to be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before it and reopened after. The names listed here are the ones the log
// messages show, such as "Not Find State By ID:Walk".
template <>
struct GameFrame::EnumNames<StateId> {
    static constexpr EnumEntry<StateId> entries[] = {
        {StateId::Walk, "Walk"}, {StateId::Jump, "Jump"}, {StateId::Swim, "Swim"}};
};

namespace {

struct Owner {
    std::vector<std::string> journal;
};

namespace states {
// The entries are built from stateName(), which follows the actual class. Jump and Global
// therefore inherit all three methods and still write "Jump.Enter" or "Global.Execute".
class Walk : public FSMState<Owner> {
public:
    void Enter(Owner* o) override { o->journal.push_back(stateName() + ".Enter"); }
    void Execute(Owner* o, float) override { o->journal.push_back(stateName() + ".Execute"); }
    void Exit(Owner* o) override { o->journal.push_back(stateName() + ".Exit"); }
};
class Jump : public Walk {};
class Global : public Walk {};
}  // namespace states

using Journal = std::vector<std::string>;

// Counts the change notifications, so a test can also show that none was sent.
struct CountingMachine : FSMStateMachine<Owner> {
    using FSMStateMachine::FSMStateMachine;
    int currentChanges = 0, previousChanges = 0;
    void OnCurrentStateChange() override { ++currentChanges; }
    void OnPreviousStateChange() override { ++previousChanges; }
};

TEST(FsmFactoryTest, CachesUnlessForcedOrAlwaysCreating) {
    int made = 0;
    auto creator = [&made] {
        ++made;
        return std::make_shared<states::Walk>();
    };
    FSMStateFactory<Owner> caching(false);
    caching.RegisterCreator(StateId::Walk, creator);
    auto first = caching.GetState(StateId::Walk, false);
    EXPECT_EQ(caching.GetState(StateId::Walk, false), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(caching.GetStateFromCache(1), first);
    // Forcing runs the creator again even though a cached state exists.
    auto forced = caching.GetState(StateId::Walk, true);
    EXPECT_NE(forced, first);
    EXPECT_EQ(caching.GetStateFromCache(1), first);  // a forced state is not cached

    FSMStateFactory<Owner> always(true);
    always.RegisterCreator(StateId::Walk, creator);
    // Both results stay alive until the comparison is over, so the second state cannot reuse the
    // address of the first and look equal by chance.
    EXPECT_NE(always.GetState(StateId::Walk, false), always.GetState(StateId::Walk, false));
    EXPECT_EQ(always.GetStateFromCache(1), nullptr);

    // The first cached state stays; empty states are ignored.
    auto other = std::make_shared<states::Jump>();
    caching.RegisterState(StateId::Walk, other);
    caching.RegisterState(StateId::Jump, nullptr);
    EXPECT_EQ(caching.GetState(StateId::Walk, false), first);
    EXPECT_EQ(caching.GetStateFromCache(2), nullptr);
    EXPECT_EQ(first->stateName(), "Walk");
}

TEST(FsmFactoryTest, RefusesEmptyAndDuplicateCreatorsAndWarnsForMissingOnes) {
    engine::ScopedLogCapture log;
    FSMStateFactory<Owner> factory(false);
    EXPECT_EQ(factory.GetState(StateId::Walk, false), nullptr);  // no creators at all: quiet
    factory.RegisterCreator(StateId::Walk, nullptr);
    EXPECT_EQ(log->Texts(), Journal{"Can not register null State Creator."});

    factory.RegisterCreator(StateId::Walk, [] { return std::make_shared<states::Walk>(); });
    // The integer 1 is the same id as StateId::Walk, so this is a duplicate. It throws, while the
    // empty creator above was only logged.
    EXPECT_THROW(factory.RegisterCreator(1, [] { return std::make_shared<states::Jump>(); }), std::invalid_argument);
    EXPECT_EQ(factory.GetState(StateId::Swim, false), nullptr);
    EXPECT_TRUE(log->Contains("Not Find State Creator For: Swim"));

    factory.UnRegisterCreator(StateId::Walk);
    EXPECT_EQ(factory.GetState(StateId::Walk, true), nullptr);
}

TEST(FsmMachineTest, TransitionsRevertAndSameState) {
    engine::ScopedLogCapture log;
    Owner owner;
    CountingMachine machine(&owner);
    auto walk = std::make_shared<states::Walk>();
    auto jump = std::make_shared<states::Jump>();

    machine.SetCurrentState(walk);
    // The old state leaves before the new one enters. The first state had nothing to replace, so
    // the journal starts with a plain Enter.
    machine.SetCurrentState(jump);
    EXPECT_EQ(owner.journal, (Journal{"Walk.Enter", "Walk.Exit", "Jump.Enter"}));
    EXPECT_EQ(machine.previousState(), walk);

    owner.journal.clear();
    // Reverting is a normal transition that swaps the two states, with Exit and Enter both run.
    // Jump becomes the previous state, so a second revert would lead back to it.
    machine.RevertToPreviousState();
    EXPECT_EQ(owner.journal, (Journal{"Jump.Exit", "Walk.Enter"}));
    EXPECT_EQ(machine.currentState(), walk);
    EXPECT_EQ(machine.previousState(), jump);
    EXPECT_EQ(machine.currentChanges, 3);
    EXPECT_EQ(machine.previousChanges, 3);  // told also when the first state came in

    owner.journal.clear();
    // Setting the current state again is only logged: no Exit, no Enter and no notification, so
    // the count stays at 3.
    machine.SetCurrentState(walk);
    EXPECT_TRUE(owner.journal.empty());
    EXPECT_TRUE(log->Contains("Change To SameState!"));
    EXPECT_EQ(machine.currentChanges, 3);
}

TEST(FsmMachineTest, UpdateRunsGlobalFirstOnlyWhileRunning) {
    Owner owner;
    FSMStateMachine<Owner> machine(&owner);
    auto global = std::make_shared<states::Global>();
    machine.SetCurrentState(std::make_shared<states::Walk>());
    machine.SetGlobalState(global);
    machine.SetGlobalState(global);  // the same one again exits and re-enters
    owner.journal.clear();

    // While stopped, an update runs neither the global nor the current state.
    machine.SetIsRunning(false);
    machine.UpdateState(0.1f);
    EXPECT_TRUE(owner.journal.empty());
    machine.SetIsRunning(true);
    machine.UpdateState(0.1f);
    EXPECT_EQ(owner.journal, (Journal{"Global.Execute", "Walk.Execute"}));

    // Reset drops every state without Exit and keeps the running flag.
    owner.journal.clear();
    // The flag is turned off before the reset because true could not be told apart from a flag the
    // reset had switched on.
    machine.SetIsRunning(false);
    machine.ResetStateMachine(&owner, nullptr);
    EXPECT_TRUE(owner.journal.empty());
    EXPECT_EQ(machine.currentState(), nullptr);
    EXPECT_EQ(machine.globalState(), nullptr);
    EXPECT_FALSE(machine.isRunning());
}

TEST(FsmMachineTest, StatesByIdComeFromTheFactory) {
    engine::ScopedLogCapture log;
    Owner owner;
    FSMStateMachine<Owner> machine(&owner);
    // Without a factory only the machine reports the miss. Once there is one, the same kind of
    // miss gives two messages, the factory's first and then the machine's.
    machine.SetCurrentStateByID(StateId::Walk, false);  // no factory yet
    EXPECT_EQ(log->Texts(), Journal{"Not Find State By ID:Walk"});

    auto factory = std::make_shared<FSMStateFactory<Owner>>(false);
    factory->RegisterCreator(StateId::Walk, [] { return std::make_shared<states::Walk>(); });
    factory->RegisterCreator(StateId::Jump, [] { return std::make_shared<states::Jump>(); });
    // The reset is what hands over the factory; the requests by id after it depend on this call.
    machine.ResetStateMachine(&owner, factory);
    machine.SetCurrentStateByID(StateId::Walk, false);
    auto walk = machine.currentState();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->stateName(), "Walk");

    log->Clear();
    machine.SetCurrentStateByID(StateId::Swim, false);
    EXPECT_EQ(log->Texts(), (Journal{"Not Find State Creator For: Swim", "Not Find State By ID:Swim"}));
    EXPECT_EQ(machine.currentState(), walk);

    machine.SetGlobalStateByID(StateId::Jump, false);
    EXPECT_EQ(machine.globalState()->stateName(), "Jump");
    log->Clear();
    // A missing global state is reported by the factory alone, unlike a missing current state, and
    // the global state set before stays in place.
    machine.SetGlobalStateByID(StateId::Swim, false);
    EXPECT_EQ(log->Texts(), Journal{"Not Find State Creator For: Swim"});
    EXPECT_EQ(machine.globalState()->stateName(), "Jump");

    FSMStateTransition<Owner> edge("Walk", "Jump");
    EXPECT_EQ(edge.sourceStateName(), "Walk");
    EXPECT_EQ(edge.targetStateName(), "Jump");
}

}  // namespace

// The customer state graph: its states, its transitions and their
// conditions, built once per run.
#include <string>

#include "Engine/Scripts/NPC/CustomerAI.h"
#include "Game/NavGraph.h"

namespace
{
using Machine = StateMachine<CustomerAI>;

// Conditions of the graph's transitions.
bool PhaseIsZero(CustomerAI* c)
{
    // Phase numbers have a meaning only within the current state: 0 ends Spawned or Wander here,
    // while in Buy and Eat it is the walk to the queue or seat.
    return c->phase == 0;
}
bool PhaseIsTwo(CustomerAI* c)
{
    return c->phase == 2;
}
bool PhaseIsTwoOnPatrol(CustomerAI* c)
{
    // This and the next condition share phase 2 and split on the patrol path, so an Idle character
    // that is done waiting matches exactly one of them.
    return c->phase == 2 && c->patrolPath;
}
bool PhaseIsTwoAsCustomer(CustomerAI* c)
{
    return c->phase == 2 && !c->patrolPath;
}
bool PhaseIsThree(CustomerAI* c)
{
    return c->phase == 3;
}
bool PatrolEnded(CustomerAI* c)
{
    return c->phase == -1;
}
bool BoughtDish(CustomerAI* c)
{
    // BuyUpdate sets 5 once the customer has left the queue with the dish.
    return c->phase == 5;
}
bool BoughtNothing(CustomerAI* c)
{
    // Set when no dish could be had or every look for a queue failed.
    return c->phase == 7;
}
} // namespace

void CustomerAI::BuildStateGraph()
{
    using namespace CustomerState;
    // States and transitions belong to the machine type, not to one character, so a single
    // registration serves all customers.
    Machine::AddState(Spawned, {nullptr, &UpdateSpawned, nullptr});
    Machine::AddState(Idle, {&IdleEnter, &IdleUpdate, &IdleExit});
    Machine::AddState(Patrol, {&PatrolEnter, &PatrolUpdate, &PatrolExit});
    Machine::AddState(Buy, {&BuyEnter, &BuyUpdate, &BuyExit});
    Machine::AddState(Eat, {&EatEnter, &EatUpdate, &EatExit});
    Machine::AddState(Wander, {&OnEnterWander, &UpdateWander, &OnExitWander});
    Machine::AddState(Leave, {&OnEnterLeave, &UpdateLeave, nullptr});

    Machine::AddTransition(Spawned, Patrol, &PhaseIsZero, 0);
    Machine::AddTransition(Spawned, Idle, &PhaseIsTwo, 1);
    Machine::AddTransition(Idle, Patrol, &PhaseIsTwoOnPatrol, 0);
    Machine::AddTransition(Idle, Buy, &PhaseIsTwoAsCustomer, 1);
    Machine::AddTransition(Idle, Leave, &PhaseIsThree, 2);
    Machine::AddTransition(Patrol, Idle, &PatrolEnded, 0);
    Machine::AddTransition(Buy, Eat, &BoughtDish, 0);
    Machine::AddTransition(Buy, Wander, &BoughtNothing, 1);
    Machine::AddTransition(Eat, Wander, &FinishedEating, 0);
    Machine::AddTransition(Wander, Idle, &PhaseIsZero, 0);
    Machine::AddTransition(Leave, Idle, &PhaseIsTwo, 0);

    // A missing file leaves the graph empty: customers walk straight; a
    // refused one leaves them standing idle.
    CustomerNavGraph().LoadFile(std::string("Data/") + "AI/CustomerGraph.xml");
}

bool CustomerAI::FinishedEating(CustomerAI* self)
{
    // Reached both after a meal on a seat and when the customer gave up looking for one.
    return self->phase == 4;
}

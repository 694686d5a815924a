#pragma once

#include "Engine/Entity/Reflection.h"
#include "Engine/Entity/Script.h"

// The money display: "$" and the amount in the first child's text.
class MoneyUIBehaviour : public Script
{
    HW_REFLECTED_SCRIPT(MoneyUIBehaviour)

public:
    explicit MoneyUIBehaviour(ScriptComponent* owner);
    ~MoneyUIBehaviour() override;

    void Start() override;
    void Stop() override;
    void Update(double dt) override;

private:
    void Refresh();
};

#pragma once
// The ship at the harbour of the town. Only its present flag is used: the
// NPC manager spawns passers-by while it is set. Nothing in the game moves
// the ship, so the flag keeps its value from creation.
class ShipSequence
{
public:
    static ShipSequence& Instance();

    bool shipPresent = true;
    int phase = 0;

private:
    ShipSequence() = default;
    ShipSequence(const ShipSequence&) = delete;
    ShipSequence& operator=(const ShipSequence&) = delete;
};

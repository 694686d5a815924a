#pragma once
// The town's walking characters: the day's customer quota and the sales made
// while the player is away. Main thread only.
class NPCManager
{
public:
    static NPCManager& Instance();

    // Restarts the sales timer and sets the day's quota (end of day, load).
    void ResetDay();
    // Books the sales of `seconds` of business time; force skips the level
    // and opening-hour checks.
    void UpdateSales(float seconds, bool force);

    int outsideCount = 0;
    int dailyQuota = 0;
    float salesTime = 0.0f;
    float nextSaleTime = 0.0f;

private:
    NPCManager() = default;
};

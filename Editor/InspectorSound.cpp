// The inspector's SoundComponent section: the listener flag, attaching a
// loaded sound, and each attached sound's volumes and distances.

#include <algorithm>
#include <cstdint>
#include <imgui.h>
#include <string>

#include "Editor/ComponentEditor.h"
#include "Editor/EditorWidgets.h"
#include "Editor/Inspector.h"
#include "Editor/Undo/UMRManager.h"
#include "Engine/Audio/AudioManager.h"
#include "Engine/Audio/SoundComponent.h"

namespace
{
// One "min, max" pair through the widgets' scratch and id protocol; the pair
// changes only when the drag changed it.
void DragPair(EditorWidgets& widgets, const char* label, float& first, float& second)
{
    float* scratch = widgets.floatScratch;
    scratch[0] = first;
    scratch[1] = second;
    const int id = widgets.TakeWidgetId();
    ImGui::PushID(id);
    ImGui::DragFloat2(label, scratch, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::PopID();
    const float stored[2] = {first, second};
    EditorWidgets::KeepFinite(scratch, stored, 2);
    if (scratch[0] != first || scratch[1] != second)
    {
        first = scratch[0];
        second = scratch[1];
    }
}
} // namespace

void Inspector::DrawSoundComponent(SoundComponent* component)
{
    SharedState& state = Shared();
    widgets->EditComponent<SoundComponent>(component);

    AudioManager& audio = AudioManager::Instance();
    widgets->Combo("Available Sounds", audio.soundNameList, audio.soundNames, state.chosenSound, state.chosenSoundName);
    // An entry keeps its sound in 8 bits: sounds past the 256th cannot be attached.
    if (ImGui::Button("Add sound") && state.chosenSound >= 0 && state.chosenSound <= 255 &&
        state.chosenSound < static_cast<int>(audio.soundNames.size()))
    {
        const auto index = static_cast<std::uint8_t>(state.chosenSound);
        const bool held = std::any_of(component->sounds.begin(), component->sounds.end(),
                                      [index](const SoundEntry& e) { return e.soundIndex == index; });
        if (!held)
        {
            UMRManager::Instance().RecordSoundAction(*component, 0, state.chosenSoundName, "", 0.0f);
            SoundEntry& entry = component->AddSound(audio.soundNames[index]);
            entry.innerdist = entry.outerdist = entry.minvolume = entry.maxvolume = 0.0f;
        }
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Sounds");
    ImGui::BeginChild("SoundList", ImGui::GetContentRegionAvail(), false, 0);
    int drawn = 0;
    for (std::size_t i = 0; i < component->sounds.size(); ++i)
    {
        SoundEntry& entry = component->sounds[i];
        const std::string label = component->EntryName(entry);
        bool keep = true;
        // The entry's place keeps equal labels (a missing sound's empty one) apart.
        ImGui::PushID(static_cast<int>(i));
        const bool open = ImGui::CollapsingHeader(label.c_str(), &keep);
        ImGui::PopID();
        if (open)
        {
            float minvolume = entry.minvolume, maxvolume = entry.maxvolume;
            float innerdist = entry.innerdist, outerdist = entry.outerdist;
            ImGui::PushID(++drawn);
            DragPair(*widgets, "Min/Max Volumne", minvolume, maxvolume);
            DragPair(*widgets, "Inner/outer distance", innerdist, outerdist);
            ImGui::PopID();
            // Negative volumes and distances are refused.
            if (minvolume < 0.0f)
                minvolume = entry.minvolume;
            if (maxvolume < 0.0f)
                maxvolume = entry.maxvolume;
            if (innerdist < 0.0f)
                innerdist = entry.innerdist;
            if (outerdist < 0.0f)
                outerdist = entry.outerdist;
            // One record per entry and frame: the first changed field.
            const struct
            {
                const char* name;
                float now, stored;
            } fields[] = {{"minvolume", minvolume, entry.minvolume},
                          {"maxvolume", maxvolume, entry.maxvolume},
                          {"innerdist", innerdist, entry.innerdist},
                          {"outerdist", outerdist, entry.outerdist}};
            for (const auto& field : fields)
            {
                if (field.now != field.stored)
                {
                    UMRManager::Instance().RecordSoundAction(*component, 2, label, field.name, field.stored);
                    break;
                }
            }
            entry.minvolume = minvolume;
            entry.maxvolume = maxvolume;
            entry.innerdist = innerdist;
            entry.outerdist = outerdist;
        }
        if (!keep)
        {
            UMRManager::Instance().RecordSoundAction(*component, 1, label, "", 0.0f);
            const std::uint8_t index = entry.soundIndex;
            // Every equal entry goes; each entry's handle is released with it.
            component->sounds.erase(std::remove_if(component->sounds.begin(), component->sounds.end(),
                                                   [index](const SoundEntry& e) { return e.soundIndex == index; }),
                                    component->sounds.end());
            break;
        }
    }
    ImGui::EndChild();
}

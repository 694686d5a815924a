/*
 * Loads dialogue sequences from XML into categories and plays them on the level's tagged UI, one
 * line at a time. BindUI caches the UI components; SetOpen starts or ends a sequence and stops or
 * resumes play and the clock; ShowLine fills the screen. Update reads the confirm button, first
 * completing a line that is still typing and then calling Advance, which shows the next line or
 * closes the sequence. Closing sets justClosed, and Update then runs the shop and progression
 * follow-ups. Categories, sequences and lines are addressed by their position in the file.
 */
#include "Game/DialogueSystem/DialogueSystem.h"

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Entity/TagRegistry.h"
#include "Engine/Entity/Transform.h"
#include "Engine/Graphics/Assets/SpriteSheet.h"
#include "Engine/Graphics/Components/BillboardComponent.h"
#include "Engine/Graphics/Components/FontComponent.h"
#include "Engine/Graphics/Components/ModelRenderer.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Input/InputManager.h"
#include "Engine/Physics/RigidBodyComponent.h"
#include "Engine/Scripts/NPC/DialogueBehaviour.h"
#include "Engine/Scripts/Shop/ShopBehaviour2.h"
#include "Game/DataFile.h"
#include "Game/GameController.h"
#include "Game/Progression.h"
#include "Game/ShopSystem/ShopSystem.h"

namespace
{
using namespace DataFile;

// An absent attribute reads as an empty string, which converts to 0.
float FloatAttribute(pugi::xml_node e, const char* name)
{
    return ToFloat(e.attribute(name));
}

// Plays a sound by file name; an unknown name plays nothing.
void PlayNamed(std::uint8_t group, const std::string& name, float volume)
{
    AudioManager& audio = AudioManager::Instance();
    const int index = audio.GetSoundIndex(name);
    // The index is narrowed to eight bits for PlaySound, so a value outside 0 to 255 is dropped:
    // 256 would wrap to 0 and play another sound.
    if (index >= 0 && index <= 255)
        audio.PlaySound(group, static_cast<std::uint8_t>(index), volume, 0);
}

void PlayConfirmSound()
{
    // The name is looked up on the first call only and the index is kept, so the sound must be
    // known to the audio manager by then.
    static const int index = AudioManager::Instance().GetSoundIndex("Audio_SelectConfirm.wav");
    if (index >= 0 && index <= 255)
        AudioManager::Instance().PlaySound(4, static_cast<std::uint8_t>(index), 0.8f, 0);
}

Entity* EntityOf(Handle h)
{
    return h.Get<Entity>();
}

// A UI entity is placed by its local values under a parent, else by its world values.
void PlaceUI(Transform& t, float x, float y, float w, float h)
{
    Vec3& position = t.local_ ? t.ltrans_ : t.trans_;
    Vec3& scale = t.local_ ? t.lsca_ : t.sca_;
    position.x = x;
    position.y = y;
    scale.x = w;
    scale.y = h;
}

// The speaker's talking portrait ("<Person>_Talking"), the guide's for a
// speaker the sprite sheets draw none of: the face shown matches the name.
std::string SpeakerPortrait(const std::string& person)
{
    const std::string own = person + "_Talking";
    return SpriteSheetLibrary::Instance().Find(own) ? own : std::string("Velmira_Talking");
}

void ArmPortrait(UIRenderer& portrait)
{
    SpriteSheetAnimation& a = portrait.animation;
    // The time per frame is the inverse of the rate: 8 frames per second give 0.125. A rate of 0
    // gives 0 and avoids the division.
    a.frameTime = portrait.Frames_Per_Sec != 0.0f ? 1.0f / portrait.Frames_Per_Sec : 0.0f;
    a.currentFrameTime = a.frameTime;
    a.playing = true;
}
} // namespace

DialogueSystem& DialogueSystem::Instance()
{
    static DialogueSystem instance;
    return instance;
}

// ---- Database ----

void DialogueSystem::LoadDatabase()
{
    XMLHandle root;
    if (!root.Open("Data\\Dialogue\\DialogueSystemDatabase.xml", "DialogueSystemDatabase", XMLFlags::Read))
    {
        HW_LOG("Dialogue database not found: the game runs without dialogue");
        return;
    }
    // A file that does not parse was reported by the XML layer; a partial
    // document is not read.
    if (root.file && root.file->parseFailed)
        return;
    // A document with another root element holds no dialogue.
    if (std::string(root.Name()) != "DialogueSystemDatabase" || !HasElements(root.node))
    {
        HW_LOG("Dialogue sequences not found");
        return;
    }
    ForEachElement(root.node, [&](pugi::xml_node e) {
        // A category and its name are appended together, so one index addresses both lists. A
        // category that turns out empty keeps its place, and the numbers of those after it do not
        // shift.
        categories.emplace_back();
        categoryNames.emplace_back(e.attribute("Name").as_string());
        XMLHandle element(e, root.file);
        LoadCategory(categories.back(), element);
    });
    categoryNameChoices += JoinedChoices(categoryNames);
}

void DialogueSystem::LoadCategory(DialogueCategory& category, XMLHandle& element)
{
    if (!HasElements(element.node))
    {
        HW_LOG("Dialogue system data not found");
        return;
    }
    ForEachElement(element.node, [&](pugi::xml_node s) {
        // This reference stays valid while the children are read, because the next sequence is
        // appended only after this one is finished.
        DialogueSequence& sequence = category.sequences.emplace_back();
        category.sequenceNames.emplace_back(s.attribute("Name").as_string());
        ForEachElement(s, [&](pugi::xml_node child) {
            if (std::string(child.name()) == "Line")
            {
                DialogueLine& line = sequence.lines.emplace_back();
                line.Person = child.attribute("Person").as_string();
                line.Type = child.attribute("Type").as_int(0);
                line.Audio = child.attribute("Audio").as_string();
                ForEachElement(child,
                               [&](pugi::xml_node t) { line.texts.emplace_back(t.attribute("Value").as_string()); });
                // This return leaves the lambda for one child only, so the loop goes on with the
                // next child.
                return;
            }
            // Any other child is a group of pictures; all groups feed one list.
            ForEachElement(child, [&](pugi::xml_node p) {
                DialogueImage& image = sequence.images.emplace_back();
                image.Name = p.attribute("Name").as_string();
                image.x = FloatAttribute(p, "x");
                image.y = FloatAttribute(p, "y");
                image.w = FloatAttribute(p, "w");
                image.h = FloatAttribute(p, "h");
                image.Animated = p.attribute("Animated").as_bool(false);
            });
        });
    });
    category.sequenceNameChoices += JoinedChoices(category.sequenceNames);
}

// The single bounds check for category and sequence numbers; negative ones give null as well. The
// pointer leads into categories, so it must not be kept across a change of that list.
const DialogueSequence* DialogueSystem::FindSequence(int category, int sequence) const
{
    if (category < 0 || category >= static_cast<int>(categories.size()))
        return nullptr;
    const DialogueCategory& c = categories[static_cast<std::size_t>(category)];
    if (sequence < 0 || sequence >= static_cast<int>(c.sequences.size()))
        return nullptr;
    return &c.sequences[static_cast<std::size_t>(sequence)];
}

bool DialogueSystem::HasSequence(int category, int sequence) const
{
    return FindSequence(category, sequence) != nullptr;
}

// Returns a copy, with a default line for anything out of range. Its Audio is then empty, so
// SetOpen plays no voice for a sequence without lines.
DialogueLine DialogueSystem::GetLine(int category, int sequence, int line) const
{
    if (category < 0 || category >= static_cast<int>(categories.size()))
    {
        HW_LOG("Dialogue category " + std::to_string(category) + " does not exist");
        return {};
    }
    const DialogueSequence* s = FindSequence(category, sequence);
    if (!s || line < 0 || line >= static_cast<int>(s->lines.size()))
        return {};
    return s->lines[static_cast<std::size_t>(line)];
}

// ---- Screen ----

void DialogueSystem::BindUI()
{
    // All cached pointers are dropped first, so a level lacking one of these elements leaves null
    // here and not a component of an earlier level. The code that uses them tests for null.
    uiEntities.clear();
    imageRenderers.clear();
    dialogueText = nullptr;
    personText = nullptr;
    prompt = nullptr;
    portrait = nullptr;
    imageTransform = nullptr;

    TagRegistry& tags = TagRegistry::Instance();
    static const std::int32_t uiTag = tags.GetTagIndex("DialogueUI");
    static const std::int32_t imageTag = tags.GetTagIndex("DialogueImage");
    const auto [first, last] = tags.tagMap.equal_range(uiTag);
    for (auto it = first; it != last; ++it)
    {
        Entity* e = EntityOf(it->second);
        if (!e)
            continue;
        uiEntities.push_back(it->second);
        if (auto* font = e->GetComponent<FontComponent>())
        {
            if (e->name == "DialogueText")
                dialogueText = font;
            else if (e->name == "PersonText")
                personText = font;
        }
        if (auto* ui = e->GetComponent<UIRenderer>())
        {
            // The order of these tests matters: an entity with the image tag counts as a picture
            // slot even if it is named Portrait. Slots are kept in the order found, and ShowLine
            // gives picture i to slot i.
            if (e->name == "TalkPrompt")
                prompt = ui;
            else if (e->tags.count(imageTag))
                imageRenderers.push_back(ui);
            else if (e->name == "Portrait")
                portrait = ui;
        }
        if (e->name == "ImageRenderer")
            if (auto* t = e->GetComponent<Transform>())
                imageTransform = t;
    }
}

// Hides the dialogue UI, or fills it with one line. The line's Type decides what appears: 0 shows
// the text and leaves the pictures alone, 1 shows pictures without text or portrait change, and
// other values show both.
void DialogueSystem::ShowLine(bool show, int category, int sequence, int line)
{
    if (!show)
    {
        for (Handle h : uiEntities)
            if (Entity* e = EntityOf(h))
            {
                if (auto* ui = e->GetComponent<UIRenderer>())
                    ui->m_active = false;
                else if (auto* font = e->GetComponent<FontComponent>())
                    font->m_active = false;
            }
        return;
    }
    const DialogueSequence* s = FindSequence(category, sequence);
    // A line that does not exist is logged and the screen keeps what it showed before.
    if (!s || line < 0 || line >= static_cast<int>(s->lines.size()))
    {
        HW_LOG("Dialogue line " + std::to_string(category) + "/" + std::to_string(sequence) + "/" +
               std::to_string(line) + " does not exist");
        return;
    }
    const DialogueLine& l = s->lines[static_cast<std::size_t>(line)];

    dialogueIdle = false;
    if (dialogueText)
    {
        // A line without texts shows an empty text.
        dialogueText->m_text = l.texts.empty() ? std::string() : l.texts.front();
        // Static false with no progress starts the text typing from its beginning. Update reads
        // Static as the sign that the whole line is visible.
        dialogueText->Static = false;
        dialogueText->revealProgress = 0.0f;
    }
    if (personText)
        personText->m_text = l.Person;
    if (portrait && l.Type != 1)
    {
        portrait->Animated = true;
        portrait->SetAnimation(SpeakerPortrait(l.Person));
    }

    static const std::int32_t textTag = TagRegistry::Instance().GetTagIndex("DialogueText");
    for (Handle h : uiEntities)
    {
        Entity* e = EntityOf(h);
        if (!e)
            continue;
        if (e->tags.count(textTag))
        {
            if (auto* font = e->GetComponent<FontComponent>())
                font->m_active = l.Type != 1;
            if (auto* ui = e->GetComponent<UIRenderer>())
                ui->m_active = l.Type != 1;
        }
        else if (e->name == "BlackBG")
        {
            if (auto* ui = e->GetComponent<UIRenderer>())
                ui->m_active = true;
        }
    }

    if (l.Type == 0)
        return; // pictures keep their state from the previous line
    for (std::size_t i = 0; i < imageRenderers.size(); ++i)
    {
        UIRenderer* r = imageRenderers[i];
        // Slots beyond the sequence's pictures are switched off: with four slots and two pictures,
        // slots 0 and 1 show and slots 2 and 3 go dark.
        r->m_active = i < s->images.size();
        if (!r->m_active)
            continue;
        const DialogueImage& image = s->images[i];
        if (Transform* t = r->owner ? r->owner->GetComponent<Transform>() : nullptr)
            PlaceUI(*t, image.x, image.y, image.w, image.h);
        // Each slot gets its own depth so that overlapping pictures have a fixed order. The step
        // is 0.001: slot 0 lies at -0.75 and slot 3 at -0.753.
        r->m_depth = -0.75f - static_cast<float>(i) / 10.0f * 0.01f;
        r->Animated = image.Animated;
        if (image.Animated)
            r->SetAnimation(image.Name);
        else
            r->SetTexture(image.Name); // an unknown texture leaves the picture as it was
    }
}

// Opens or closes a sequence, with the game's clock and play flag set to the opposite of open.
// While the system is disabled it does nothing, closing included.
void DialogueSystem::SetOpen(DialogueBehaviour* opener, bool open, int category, int sequence)
{
    if (!enabled)
        return;
    // The check comes before any state is changed, so a refused opening leaves the clock, the
    // player and the current requester as they were.
    if (open && !FindSequence(category, sequence))
    {
        HW_LOG("Dialogue sequence " + std::to_string(category) + "/" + std::to_string(sequence) +
               " does not exist: not opened");
        return;
    }
    GameController& game = GameController::Instance();
    if (game.guideMarker)
        game.guideMarker->m_active = false;

    if (open)
    {
        Entity* guide = game.guideEntity.Get<Entity>();
        Entity* player = game.playerRef.Get<Entity>();
        Transform* gt = guide ? guide->GetComponent<Transform>() : nullptr;
        Transform* pt = player ? player->GetComponent<Transform>() : nullptr;
        if (gt && pt)
        {
            const Vec3 d{pt->trans_.x - gt->trans_.x, pt->trans_.y - gt->trans_.y, pt->trans_.z - gt->trans_.z};
            // The guide is turned from its forward axis, +z, towards the player. If both stand on
            // the same point there is no direction to turn to, and the old rotation stays.
            if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f)
                gt->rot_ = Quat::FromTo(Vec3{0.0f, 0.0f, 1.0f}, d).ToEuler();
        }
    }
    game.clockRunning = !open;

    if (open)
    {
        if (portrait)
            ArmPortrait(*portrait);
        // Group 3 carries the dialogue voices. It is silenced even when the first line has no
        // audio, so no earlier voice speaks over the new text.
        AudioManager::Instance().StopGroup(3);
        const DialogueLine first = GetLine(category, sequence, 0);
        if (!first.Audio.empty())
            PlayNamed(3, first.Audio, 1.0f);
    }
    else if (portrait)
        portrait->animation.Reset();

    requester = opener;
    isOpen = open;
    game.playEnabled = !open;
    currentLine = 0;
    // Closing leaves this flag for Update, which runs the follow-up work; opening clears it.
    justClosed = !open;
    currentCategory = category;
    currentSequence = sequence;

    ShowLine(open, category, sequence, 0);

    if (open)
    {
        if (Entity* player = game.player)
        {
            // The player's remaining speed is removed and a running animation is replaced by Idle,
            // so the figure does not glide on while play is disabled.
            if (auto* body = player->GetComponent<RigidBodyComponent>())
                body->velocity = Vec3{};
            if (auto* model = player->GetComponent<ModelRenderer>())
                if (model->GetAnimationName() != "Idle")
                    model->PlayAnimation("Idle");
        }
    }
    else
        requester = nullptr;
}

// Moves to the next line, or ends the sequence when the current line is the last.
void DialogueSystem::Advance()
{
    if (!isOpen)
        return; // nothing to advance: the end-of-sequence effects must not run again
    PlayConfirmSound();
    const DialogueSequence* s = FindSequence(currentCategory, currentSequence);
    if (s && currentLine + 1 < static_cast<int>(s->lines.size()))
    {
        ++currentLine;
        ShowLine(true, currentCategory, currentSequence, currentLine);
        const DialogueLine& next = s->lines[static_cast<std::size_t>(currentLine)];
        // The old voice is stopped before the new one starts. A line without audio leaves the
        // voice group as it is.
        if (!next.Audio.empty())
        {
            AudioManager& audio = AudioManager::Instance();
            audio.StopGroup(3);
            audio.SetGroupPaused(3, false);
            PlayNamed(3, next.Audio, 1.0f);
        }
        return;
    }

    // The sequence is over.
    if (currentCategory == 0)
    {
        // Sequences of category 0 move the story on: finishing sequence 4 sets Progression to 5.
        // This must happen before SetOpen closes the dialogue, since the progression step in
        // Update follows from that closing.
        GameController& game = GameController::Instance();
        game.Progression = static_cast<unsigned>(currentSequence + 1);
        game.dialogueEnded = true;
    }
    if (DialogueBehaviour* opener = requester)
    {
        if (opener->ForceStart)
            opener->ForceStart = false;
        else if (!opener->deferredOpen && prompt)
            prompt->m_active = true;
        if (opener->OneTime)
            opener->inRange = false;
    }
    SetOpen(requester, false, currentCategory, currentSequence);
}

// True while the game reports a cutscene and the entity tagged Cutscene really draws a picture.
// The flag alone is not enough: a missing or switched-off picture does not hold the dialogue back.
bool DialogueSystem::CutscenePictureShown()
{
    if (!GameController::Instance().cutsceneShowing)
        return false;
    const TagRegistry& tags = TagRegistry::Instance();
    static const std::int32_t cutscene = tags.GetTagIndex("Cutscene");
    const Entity* picture = tags.FindFirst(cutscene).Get<Entity>();
    const UIRenderer* image = picture ? picture->GetComponent<UIRenderer>() : nullptr;
    return image && image->m_active;
}

void DialogueSystem::OpenPending()
{
    if (!pendingOpen)
        return;
    // The request is cleared before it is carried out, so it is tried once: a sequence that
    // SetOpen refuses is not asked for again on every call.
    pendingOpen = false;
    SetOpen(requester, true, pendingCategory, pendingSequence);
}

// Runs one step of the dialogue: the confirm press, the portrait, and the work that follows a
// closing.
void DialogueSystem::Update()
{
    // One whole update is skipped, so a press that is still current at that moment does not act on
    // the dialogue. Follow-up work for a closing waits for the next call too.
    if (skipNextConfirm)
    {
        skipNextConfirm = false;
        return;
    }
    // While an intro picture covers the screen the dialogue waits behind it:
    // a press turns the picture, not one of the lines nobody can read.
    const bool confirm =
        InputManager::Instance().gamepad.buttons[PadButton::A] == ButtonState::Pressed && !CutscenePictureShown();
    if (isOpen && confirm)
    {
        // A level without a dialogue text still lets the player go on.
        if (!dialogueText || dialogueText->Static)
        {
            // The line is fully visible here, so this press moves on. A press during typing takes
            // the other branch, which means an impatient player needs two presses per line.
            Advance();
            if (portrait)
            {
                portrait->Animated = true;
                // The speaker is read back from the name text that ShowLine has just filled, so
                // the portrait follows the new line.
                portrait->SetAnimation(SpeakerPortrait(personText ? personText->m_text : std::string()));
                ArmPortrait(*portrait);
                portrait->animation.reversed = false;
                portrait->animation.playOnce = false;
            }
        }
        else
        {
            // Still typing: show the whole line and cut its voice.
            dialogueText->Static = true;
            AudioManager::Instance().StopGroup(3);
        }
    }
    // Once the whole line is visible the talking animation is reset on every update, so the
    // portrait does not go on talking over finished text.
    if (isOpen && dialogueText && dialogueText->Static && portrait)
        portrait->animation.Reset();

    // Advance may have closed the sequence earlier in this same call, in which case the follow-up
    // runs at once and not an update later.
    if (justClosed)
    {
        dialogueIdle = true;
        // The flag is cleared before RunStep, so a dialogue closed by that step can set it again
        // without the new value being lost.
        justClosed = false;
        ShopSystem& shop = ShopSystem::Instance();
        if (shop.isOpen && shop.owner)
        {
            // A shop that was waiting for the dialogue has its current state applied again. Its
            // owner is then cleared, so the next closing does not repeat this for the same owner.
            shop.owner->SetState(shop.owner->state);
            shop.owner = nullptr;
        }
        Progression::RunStep();
    }
}

/*
 * Checks how distance to a listener in the same scene drives looping emitters: the volume curve by
 * itself, then whole components placed through the fixture and advanced by direct Update calls. No
 * frame loop runs, so a change of position or state has no effect on a sound until the test calls
 * Update again. The later tests cover the listener table that the components share and the XML
 * form of their entries.
 */
#include <cmath>
#include <limits>

#include "Engine/Core/XMLHandle.h"
#include "tests/audio/SoundFixture.h"

namespace
{
XMLHandle Document(const std::string& xml)
{
    static int counter = 0;
    XMLHandle root;
    const std::string name = "SoundComponentTest" + std::to_string(++counter);
    root.Open(name, "Root", XMLFlags::InMemory);
    // Loading replaces the whole tree, so a node taken before this call would be stale; the root
    // is picked up again afterwards.
    root.file->document.load_string(xml.c_str());
    root.node = root.file->document.first_child();
    return root;
}
} // namespace

TEST(SoundEntryTest, VolumeFallsOffLinearlyBetweenInnerAndOuter)
{
    SoundEntry e;
    e.innerdist = 2.0f;
    e.outerdist = 10.0f;
    e.minvolume = 0.2f;
    e.maxvolume = 1.0f;
    struct Case
    {
        float d, volume;
    };
    // At 6 the distance is (6 - 2) / (10 - 2) = 0.5 of the way out, so the volume is 1.0 - 0.5 *
    // 0.8 = 0.6. Both ends belong to the range. A negative result means out of range, which
    // differs from a silent 0, and NaN has to land there too.
    for (const Case c : {Case{0.0f, 1.0f}, Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{6.0f, 0.6f}, Case{10.0f, 0.2f},
                         Case{10.5f, -1.0f}, Case{std::numeric_limits<float>::quiet_NaN(), -1.0f}})
        EXPECT_FLOAT_EQ(e.VolumeAt(c.d), c.volume) << c.d;

    e.innerdist = e.outerdist = 5.0f; // equal distances never divide
    EXPECT_FLOAT_EQ(e.VolumeAt(5.0f), 1.0f);
    EXPECT_LT(e.VolumeAt(5.1f), 0.0f);
}

TEST_F(SoundFixture, PlaysRelevelsStopsAndRestartsByDistance)
{
    Place(0.0f, true);
    SoundComponent* fire = Place(6.0f);
    SoundEntry& e = AddEntry(fire, "Audio_Fire.wav");

    fire->Update(0.016);
    ASSERT_TRUE(e.handle.IsPlaying());
    EXPECT_FLOAT_EQ(Volume(e.handle), 0.6f);
    Platform::ChannelGroup* group = nullptr;
    e.handle.GetChannel()->GetChannelGroup(&group);
    EXPECT_EQ(group, AudioManager::Instance().GetGroup(AudioGroup::Effects)->group);

    // The record's address tells the two outcomes apart: the same one means the running sound was
    // adjusted, another one means a new sound was started.
    const ChannelRecord* first = e.handle.GetRecord();
    MoveTo(fire, 1.0f);
    fire->Update(0.016);
    EXPECT_EQ(e.handle.GetRecord(), first); // the same channel, re-levelled
    EXPECT_FLOAT_EQ(Volume(e.handle), 1.0f);

    MoveTo(fire, 10.5f);
    fire->Update(0.016);
    EXPECT_FALSE(e.handle.IsPlaying());
    EXPECT_EQ(e.handle.GetRecord(), first); // kept, stopped

    // Exactly at the outer distance still counts as in range, so the sound comes back at its
    // minimum volume.
    MoveTo(fire, -10.0f); // distance 10 on the other side
    fire->Update(0.016);
    ASSERT_TRUE(e.handle.IsPlaying());
    EXPECT_NE(e.handle.GetRecord(), first);
    EXPECT_FLOAT_EQ(Volume(e.handle), 0.2f);
}

TEST_F(SoundFixture, FinishedSoundInRangeStartsAgain)
{
    Place(0.0f, true);
    SoundComponent* blip = Place(1.0f);
    SoundEntry& e = AddEntry(blip, "Audio_Blip.wav");
    // The second round begins with the sound that the first one restarted, so it also shows that a
    // restarted sound can end and start again.
    for (int round = 0; round < 2; ++round)
    {
        blip->Update(0.016);
        ASSERT_TRUE(e.handle.IsPlaying()) << round;
        const ChannelRecord* record = e.handle.GetRecord();
        // Ended by hand: the mixer thread's pace is the machine's, not the test's.
        e.handle.Stop();
        ASSERT_FALSE(e.handle.IsPlaying());
        blip->Update(0.016);
        EXPECT_TRUE(e.handle.IsPlaying());
        EXPECT_NE(e.handle.GetRecord(), record);
    }
}

TEST_F(SoundFixture, NoListenerOrDisabledStartsNothing)
{
    Place(0.0f, true, &otherScene); // listens elsewhere
    SoundComponent* alone = Place(1.0f);
    SoundEntry& a = AddEntry(alone, "Audio_Fire.wav");
    alone->Update(0.016);
    EXPECT_FALSE(a.handle.IsValid());

    Place(0.0f, true);
    SoundComponent* off = Place(1.0f);
    SoundEntry& b = AddEntry(off, "Audio_Fire.wav");
    off->Update(0.016);
    ASSERT_TRUE(b.handle.IsPlaying());
    // At 50 an enabled component would have its sound stopped, as beyond 10 in the distance test;
    // still playing proves that the disabled one skips the whole pass.
    off->enabled = false;
    MoveTo(off, 50.0f);
    off->Update(0.016);
    EXPECT_TRUE(b.handle.IsPlaying()); // runs on to its end, untouched
}

TEST_F(SoundFixture, ListenerRegistrationFollowsStartStopAndDestruction)
{
    auto& listeners = SoundComponent::Listeners();
    const std::size_t before = listeners.size();
    SoundComponent* ear = Place(0.0f, true);
    // The table is keyed by scene and may hold several listeners for one key, hence counts instead
    // of a plain lookup.
    EXPECT_EQ(listeners.count(&scene), 1u);
    ear->listener = false; // the registration made at start is still removed
    ear->Stop();
    EXPECT_EQ(listeners.count(&scene), 0u);

    Place(0.0f, true);
    Place(1.0f, true);
    EXPECT_EQ(listeners.count(&scene), 2u);
    // The destructor has to take the component out of the table by itself; otherwise the table
    // would keep pointers to freed components.
    entities.clear(); // freed without stop hooks
    EXPECT_EQ(listeners.size(), before);
}

TEST_F(SoundFixture, SaveAndLoadByFileName)
{
    // The element name is the sound's file name, and each value sits in a child element whose
    // attribute repeats the child's name. The entries each leave out two values, so partial data
    // has to load as well.
    XMLHandle root =
        Document("<SoundComponent listener=\"yes\">"
                 "<Audio_Fire.wav><innerdist innerdist=\"3.5\"/><outerdist outerdist=\"20\"/></Audio_Fire.wav>"
                 "<Audio_Gone.wav><minvolume minvolume=\"0.1\"/><maxvolume maxvolume=\"0.9\"/></Audio_Gone.wav>"
                 "</SoundComponent>");
    SoundComponent* c = Place(0.0f);
    c->Load(root);
    EXPECT_TRUE(c->listener);
    ASSERT_EQ(c->sounds.size(), 2u);
    EXPECT_EQ(c->sounds[0].soundIndex, AudioManager::Instance().GetSoundIndex("Audio_Fire.wav"));
    EXPECT_FLOAT_EQ(c->sounds[0].innerdist, 3.5f);
    EXPECT_FLOAT_EQ(c->sounds[0].outerdist, 20.0f);
    EXPECT_EQ(c->sounds[1].soundIndex, AudioManager::Instance().soundNames.size()); // plays nothing
    EXPECT_FLOAT_EQ(c->sounds[1].maxvolume, 0.9f);
    // c itself was never started, so a second, started component gives the pass a position to
    // measure from.
    Place(0.0f, true);
    c->Update(0.016);
    EXPECT_TRUE(c->sounds[0].handle.IsPlaying());
    EXPECT_FALSE(c->sounds[1].handle.IsValid());

    // A sound missing from this run keeps its name when saved again.
    XMLHandle out = Document("<SoundComponent/>");
    c->listener = false;
    c->Save(out);
    // Comparing text pins the saved format: a flag becomes 0 even though the input said yes, and
    // floats carry six decimals.
    EXPECT_STREQ(out.node.attribute("listener").value(), "0");
    EXPECT_STREQ(out.node.child("Audio_Fire.wav").child("innerdist").attribute("innerdist").value(), "3.500000");
    EXPECT_STREQ(out.node.child("Audio_Gone.wav").child("maxvolume").attribute("maxvolume").value(), "0.900000");

    SoundComponent* again = Place(0.0f);
    again->Load(out);
    ASSERT_EQ(again->sounds.size(), 2u);
    EXPECT_EQ(again->sounds[1].soundName, "Audio_Gone.wav");

    // Lookup by name is split: the component answers for its own fields and each entry for its
    // distances and volumes, returning the address of the live field.
    EXPECT_NE(c->GetVariable("listener"), nullptr);
    EXPECT_EQ(c->GetVariable("innerdist"), nullptr);
    EXPECT_EQ(c->sounds[0].GetVariable("innerdist"), &c->sounds[0].innerdist);
}

TEST_F(SoundFixture, EntriesOfTheSameSoundShareOneElement)
{
    SoundComponent* c = Place(0.0f);
    AddEntry(c, "Audio_Fire.wav").innerdist = 1.0f;
    AddEntry(c, "Audio_Fire.wav").innerdist = 4.0f;
    XMLHandle out = Document("<SoundComponent/>");
    // Elements are found by sound name, so the second entry writes over the first one's values:
    // 1.0 is lost and 4.0 remains.
    c->Save(out);
    int children = 0;
    for (pugi::xml_node n = out.node.first_child(); n; n = n.next_sibling())
        ++children;
    EXPECT_EQ(children, 1);
    SoundComponent* back = Place(0.0f);
    back->Load(out);
    ASSERT_EQ(back->sounds.size(), 1u);
    EXPECT_FLOAT_EQ(back->sounds[0].innerdist, 4.0f); // the later one's values
}

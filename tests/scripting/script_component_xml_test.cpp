/*
 * Checks how a script component writes its scripts to XML and reads them back, and how an entity's
 * start, stop and component removal reach those scripts. Every test begins with an emptied error
 * log and probe call log, so it can compare their exact contents. Element() builds the in-memory
 * markup that Serialize and Deserialize work on, and ChildNames() reduces a result to its tags in
 * document order.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Engine/Core/ErrorLog.h"
#include "Engine/Core/XMLHandle.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Entity/ScriptComponent.h"
#include "Engine/Scripting/ScriptRegistry.h"
#include "Engine/Scripts/World/CloudBehaviour.h"
#include "Engine/Scripts/Player/PlayerController.h"
#include "tests/scripting/ScriptProbes.h"
#include "tests/support/TempFolder.h"

namespace
{
class ScriptComponentXmlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterScriptsForTests();
        // The error log creates Log/Error.txt under the working directory.
        tempDir = std::make_unique<TempFolder>("scripting", TempFolder::Enter);
        // The log is one object for the whole process, so records of earlier tests would otherwise
        // add to the counts checked here.
        ErrorLog::Instance().m_records.clear();
        ProbeScript::Calls().clear();
    }

    void TearDown() override { tempDir.reset(); }

    std::unique_ptr<TempFolder> tempDir;

    // A "ScriptComponent" element holding the given markup.
    static XMLHandle Element(const std::string& markup)
    {
        // Gives every document its own name, since one test may hold several at once: the load
        // test reads from one element and saves into another.
        static int counter = 0;
        XMLHandle root;
        root.Open("ScriptComponentXmlTest" + std::to_string(++counter), "Root", XMLFlags::InMemory);
        XMLHandle element = root.GetOrAddChild("ScriptComponent", 1);
        // append_buffer parses the text as a fragment, so several sibling tags can be passed
        // without a common parent.
        if (!markup.empty())
            element.node.append_buffer(markup.data(), markup.size());
        return element;
    }

    static std::vector<std::string> ChildNames(const XMLHandle& element)
    {
        std::vector<std::string> names;
        for (pugi::xml_node n = element.node.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element)
                names.push_back(n.name());
        return names;
    }
};

TEST_F(ScriptComponentXmlTest, SavesEveryScriptInIdOrderAndKeepsOtherChildren)
{
    ScriptComponent c(nullptr);
    // Added in reverse: CloudBehaviour has id 77 and PlayerController id 0, so the order expected
    // below can only come from sorting by id.
    static_cast<CloudBehaviour*>(c.AddScript("CloudBehaviour"))->Speed = 3.0f;
    c.AddScript("PlayerController");
    XMLHandle element = Element("<Other keep=\"1\"/>");
    // None of the scripts has started: all are written.
    c.Serialize(element);
    EXPECT_EQ(ChildNames(element), (std::vector<std::string>{"Other", "PlayerController", "CloudBehaviour"}));
    EXPECT_STREQ(element.Child("CloudBehaviour").Child("Speed").Attribute("Speed").as_string(), "3.000000");

    // Saving again overwrites in place rather than appending.
    c.Serialize(element);
    // Other plus two scripts makes three; appending on the second save would give five.
    EXPECT_EQ(ChildNames(element).size(), 3u);
}

TEST_F(ScriptComponentXmlTest, LoadsInAnyOrderSkippingUnknownScriptsWithOneRecord)
{
    XMLHandle element = Element("<CloudBehaviour><Speed Speed=\"4.5\"/></CloudBehaviour>"
                                "<NoSuchScript><Speed Speed=\"1\"/></NoSuchScript>"
                                "<!-- not a script -->"
                                "<PlayerController><playerSpeed playerSpeed=\"250\"/></PlayerController>"
                                "<CloudBehaviour><Speed Speed=\"6.5\"/></CloudBehaviour>");
    ScriptComponent c(nullptr);
    c.Deserialize(element);

    ASSERT_EQ(c.Scripts().size(), 2u);
    // The map is ordered by id, so PlayerController comes first although the markup names it after
    // CloudBehaviour.
    EXPECT_EQ(c.Scripts().begin()->first, 0);
    for (const auto& [id, entry] : c.Scripts())
        EXPECT_EQ(entry.state, ScriptComponent::StateNew);
    // The later element of a class read twice wins.
    EXPECT_EQ(c.GetScript<CloudBehaviour>()->Speed, 6.5f);
    // 6.5 and 250 are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(c.GetScript<PlayerController>()->playerSpeed, 250.0f);

    const auto& records = ErrorLog::Instance().m_records;
    // An assertion that ends the test on failure, because the next line indexes the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].m_message.find("NoSuchScript"), std::string::npos);

    XMLHandle saved = Element("");
    c.Serialize(saved);
    EXPECT_EQ(ChildNames(saved), (std::vector<std::string>{"PlayerController", "CloudBehaviour"}));
}

TEST_F(ScriptComponentXmlTest, MissingElementLeavesTheComponentEmpty)
{
    ScriptComponent c(nullptr);
    // The new element has no child of that name, so the lookup gives a null handle; loading and
    // saving must both accept it.
    XMLHandle none = Element("").Child("ScriptComponent");
    ASSERT_TRUE(none.IsNull());
    c.Deserialize(none);
    c.Serialize(none);
    EXPECT_TRUE(c.Scripts().empty());
    EXPECT_TRUE(ErrorLog::Instance().m_records.empty());
}

// Through the entity: the component's hooks are its start and stop hooks,
// and removing the component stops what had started.
TEST_F(ScriptComponentXmlTest, EntityHooksStartAndStopTheScripts)
{
    const Handle h = EntityPool::Allocate(5);
    Entity* entity = h.Get<Entity>();
    ASSERT_NE(entity, nullptr);
    ScriptComponent* c = entity->AddComponent<ScriptComponent>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->owner, entity);
    c->AddScript(TypeName<ProbeB>());
    c->AddScript(TypeName<ProbeA>());

    entity->StartComponents();
    EXPECT_EQ(ProbeScript::Calls(), (std::vector<std::string>{"A:Start", "B:Start"}));
    ProbeScript::Calls().clear();
    // Stopping deletes the scripts but leaves the component on the entity, ready to take new ones.
    entity->StopComponents();
    EXPECT_EQ(ProbeScript::Calls(), (std::vector<std::string>{"A:Stop", "B:Stop", "A:Delete", "B:Delete"}));
    ProbeScript::Calls().clear();

    entity->GetComponent<ScriptComponent>()->AddScript(TypeName<ProbeC>());
    entity->GetComponent<ScriptComponent>()->StartScripts();
    // Drops C:Start, so the comparison below sees only what the removal causes.
    ProbeScript::Calls().clear();
    entity->RemoveComponent<ScriptComponent>();
    EXPECT_EQ(ProbeScript::Calls(), (std::vector<std::string>{"C:Stop", "C:Delete"}));
    EXPECT_FALSE(entity->HasComponent<ScriptComponent>());
    EntityPool::Free(h);
}
} // namespace

/*
 * Shows splash pictures one after another and then changes the level. Update times the current
 * picture and, once its interval is over, asks for a fade every frame until one is accepted. That
 * fade's event calls OnTransition, which puts in the next texture and restarts the timer. When no
 * texture is left, Update lowers the sprite's alpha itself before the level change.
 */
#include "Engine/Scripts/Menus/SplashScreenBehaviour.h"

#include "Engine/Core/Events.h"
#include "Engine/Entity/Entity.h"
#include "Engine/Graphics/Components/UIRenderer.h"
#include "Engine/Scripts/Menus/FadeInOutBehaviour.h"
#include "Engine/Scripts/Menus/MenuControls.h"
#include "Game/GameController.h"

// No reflected variables: the table is registered empty.
namespace
{
const bool variablesRegistered = (SplashScreenBehaviour::RegisterVariables(VariableList{}), true);
}

SplashScreenBehaviour::SplashScreenBehaviour(ScriptComponent* owner) : Script(owner)
{}

SplashScreenBehaviour::~SplashScreenBehaviour() = default;

void SplashScreenBehaviour::Start()
{
    Entity* entity = MenuControls::OwnEntity(*this);
    image = entity ? entity->GetComponent<UIRenderer>() : nullptr;
    nextSplash = 0;
    splashTextures.push_back("Splash_ControllerSupport.dds");
}

void SplashScreenBehaviour::Stop()
{
    // The script may stop while an accepted fade is still running; its event must not call back
    // into it then.
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&SplashScreenBehaviour::OnTransition, this);
}

void SplashScreenBehaviour::Update(double dt)
{
    splashTimer += static_cast<float>(dt);
    if (!(splashTimer > splashInterval))
        return;
    // With one texture queued, nextSplash is 0 after the first interval, so a fade is requested,
    // and 1 after the second, so the closing fade starts here.
    if (nextSplash >= static_cast<int>(splashTextures.size()))
    {
        if (image)
            image->m_alpha -= static_cast<float>(dt);
        // Without a sprite there is nothing to fade: go on at once.
        if (!image || image->m_alpha < 0.0f)
            GameController::Instance().ChangeLevel("MainMenu");
        return;
    }
    // Asked again every frame until a fade takes it; only the accepted
    // request waits for black.
    FadeInOutBehaviour::RequestTransition(2.0f, &SplashScreenBehaviour::OnTransition, this);
}

void SplashScreenBehaviour::OnTransition(const TransitionEvent&)
{
    if (nextSplash >= 0 && nextSplash < static_cast<int>(splashTextures.size()))
    {
        const std::string& name = splashTextures[static_cast<std::size_t>(nextSplash)];
        ++nextSplash;
        if (image)
            image->SetTexture(name);
    }
    splashTimer = 0.0f;
    EventHandler<TransitionEvent>::Instance().Unsubscribe(&SplashScreenBehaviour::OnTransition, this);
}

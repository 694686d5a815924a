/*
 * Provides lists of class names and value types as macros that take another macro, so one list can
 * generate code for each of its entries. The class lists call the macro they are given with one
 * class name, while the value type list calls it with a class and a type. Nesting the two gives
 * one expansion per pair: 11 components times 7 types is 77. The listed classes are not declared
 * here, so a file whose macro needs a declaration or a complete type has to include it before
 * expanding a list.
 */
#pragma once

// The classes whose reflected variables have undo data actions, and the
// value types each gets. Every script class belongs to exactly one group
// (the groups follow the script ids: A 77-58, B 57-39, C 38-20, D 19-0), and
// each group is instantiated in a translation unit of its own to keep the
// build parallel. Every class gets all seven value types, whatever its
// variables, so an editor generated for a class always finds its record.

#include <string>

#include "Engine/Core/Math.h"

// T is handed through as the first argument of X, with the value type second: for Camera the
// result is X(Camera, bool) X(Camera, int) and so on to X(Camera, std::string). Nothing separates
// the calls, so X has to bring its own semicolon where the generated code needs one. To run this
// over a class list, give the list a one-argument macro that expands this one with a second macro
// of another name, because the preprocessor doesn't expand a macro again inside its own expansion.
#define HW_DATA_VALUE_TYPES(X, T)                                                                                      \
    X(T, bool)                                                                                                         \
    X(T, int)                                                                                                          \
    X(T, float)                                                                                                        \
    X(T, Vec2)                                                                                                         \
    X(T, Vec3)                                                                                                         \
    X(T, Vec4)                                                                                                         \
    X(T, std::string)

// Components with all seven value types; Transform has Vec3 alone, and the
// script, hierarchy and old particle components have none.
#define HW_DATA_COMPONENTS(X)                                                                                          \
    X(RigidBodyComponent)                                                                                              \
    X(ModelRenderer)                                                                                                   \
    X(ColliderComponent)                                                                                               \
    X(Camera)                                                                                                          \
    X(LightComponent)                                                                                                  \
    X(UIRenderer)                                                                                                      \
    X(SoundComponent)                                                                                                  \
    X(FontComponent)                                                                                                   \
    X(ButtonComponent)                                                                                                 \
    X(ParticleEmitter_2)                                                                                               \
    X(BillboardComponent)

// Twenty classes, as many as the ids 77 down to 58 hold with both ends counted; seven value types
// make that 140 pairs. The preprocessor joins the continued lines before it removes comments, so a
// // comment after an entry would swallow the entries below it. An entry that lacks its backslash
// ends the macro there and leaves the rest as stray code. When a class is added at the end, the
// entry that was last needs a backslash and the new one must have none.
#define HW_DATA_SCRIPTS_A(X)                                                                                           \
    X(CloudBehaviour)                                                                                                  \
    X(NewGameConfirmMenuBehaviour)                                                                                     \
    X(LoadGameConfirmMenuBehaviour)                                                                                    \
    X(ExteriorPointLightBehaviour)                                                                                     \
    X(OptionsScreenBehaviour)                                                                                          \
    X(BenchBehaviour)                                                                                                  \
    X(CreditsScreenBehaviour)                                                                                          \
    X(CookingRatingBehaviour)                                                                                          \
    X(NPCFishingBehaviour)                                                                                             \
    X(MovingBackground)                                                                                                \
    X(HighlightBehaviour)                                                                                              \
    X(VelmiraBehaviour)                                                                                                \
    X(ChefBehaviour)                                                                                                   \
    X(BtnPulse)                                                                                                        \
    X(CTHandBBBehaviour)                                                                                               \
    X(PlateBBBehaviour)                                                                                                \
    X(FarmPatchBehaviour)                                                                                              \
    X(NPCChefBehaviour)                                                                                                \
    X(BoundingBehaviour)                                                                                               \
    X(PlayerFrontHandsBehaviour)

// Nineteen classes for the ids 57 to 39, since 57 - 39 + 1 = 19, which makes 133 pairs. X is a
// parameter and not one fixed macro, so the same list can produce declarations in one file and
// instantiations in another. The names are passed as plain tokens that X may use as types or turn
// into strings. A misspelt name therefore goes unnoticed here and shows up only where an expansion
// uses it as a type.
#define HW_DATA_SCRIPTS_B(X)                                                                                           \
    X(StoveToggleEquipment)                                                                                            \
    X(PhoneBehaviour)                                                                                                  \
    X(ShopBehaviour2)                                                                                                  \
    X(FryingPanBehaviour)                                                                                              \
    X(CTToggleEquipment)                                                                                               \
    X(DestroyByTime)                                                                                                   \
    X(MoneyUIBehaviour)                                                                                                \
    X(BoatBehaviour)                                                                                                   \
    X(FarmParticleBehaviour)                                                                                           \
    X(CompletedBillboardBehaviour)                                                                                     \
    X(ChopParticleBehaviour)                                                                                           \
    X(CondimentParticleBehaviour)                                                                                      \
    X(EndDayWarningBehaviour)                                                                                          \
    X(PlayerShopBehaviour)                                                                                             \
    X(InteractBehaviour)                                                                                               \
    X(DaylightBehaviour)                                                                                               \
    X(EndDayNoticeBehaviour)                                                                                           \
    X(EndDaySummaryBehaviour)                                                                                          \
    X(SpawnFoodOnBBQPrep)

// Nineteen classes for the ids 38 to 20, again 133 pairs. A class listed twice, here or in two
// groups, makes X run twice for it. With explicit instantiations that breaks the C++ rule of one
// definition per program, and the compiler need not report it when the two stand in different
// translation units. Moving a class to another group therefore means deleting it here in the same
// change. A class left out of all the groups gets no expansion from them.
#define HW_DATA_SCRIPTS_C(X)                                                                                           \
    X(FridgeButtonBehaviour)                                                                                           \
    X(ConfirmMenuBehaviour)                                                                                            \
    X(SelectRecipeIngredient)                                                                                          \
    X(AutoTransparent)                                                                                                 \
    X(ClearSight)                                                                                                      \
    X(PlayerHoldingBehaviour)                                                                                          \
    X(SplashScreenBehaviour)                                                                                           \
    X(LevelChangeNotifier)                                                                                             \
    X(LevelChangeTrigger)                                                                                              \
    X(PauseBehaviour)                                                                                                  \
    X(CountDownBehaviour)                                                                                              \
    X(RecipeTimerBehaviour)                                                                                            \
    X(CustomerAI)                                                                                                      \
    X(ShopItemBtn)                                                                                                     \
    X(DialogueBehaviour)                                                                                               \
    X(ButtonCheck)                                                                                                     \
    X(ShopQueueBehaviour)                                                                                              \
    X(SeatBehaviour)                                                                                                   \
    X(SpawnPointBehaviour)

// Twenty classes for the ids 19 to 0; zero counts as an id, so the range holds twenty and not
// nineteen. The four groups together have 20 + 19 + 19 + 20 = 78 entries, which matches the ids 0
// to 77 and gives a quick check after an edit. A script with id 78 would lie outside the ranges
// given at the top, so adding one means widening a range there as well as adding the name to a
// list.
#define HW_DATA_SCRIPTS_D(X)                                                                                           \
    X(IngredientManager)                                                                                               \
    X(ClockBehaviour)                                                                                                  \
    X(FadeInOutBehaviour)                                                                                              \
    X(HeartBarBehaviour)                                                                                               \
    X(InteriorInventory)                                                                                               \
    X(AlphaWhenHandsHover)                                                                                             \
    X(SpawnIngredientsOnIT)                                                                                            \
    X(HandBehaviourIT)                                                                                                 \
    X(ChangeEquipments)                                                                                                \
    X(SpawnFoodOnStove)                                                                                                \
    X(SpawnFoodOnTable)                                                                                                \
    X(MenuCanvasBehaviour)                                                                                             \
    X(MainMenuBehaviour)                                                                                               \
    X(PlayerFrontBehaviour)                                                                                            \
    X(StoveFlameBehaviour)                                                                                             \
    X(ParticleBehaviour)                                                                                               \
    X(FoodBehaviour)                                                                                                   \
    X(HandBehaviour)                                                                                                   \
    X(CameraController)                                                                                                \
    X(PlayerController)

// Joins the four groups by passing the same X to each: 78 calls, or 546 pairs when X goes on to
// expand the seven value types. It suits work that needs one thing per script class in a single
// file. Instantiating through it would put all the groups into one translation unit and repeat
// what the groups' own units hold. Components are not part of it, so code that covers both has to
// expand their list too and handle Transform separately. A fifth group must be added here, or its
// classes will be missing wherever this macro is used.
#define HW_DATA_SCRIPTS(X) HW_DATA_SCRIPTS_A(X) HW_DATA_SCRIPTS_B(X) HW_DATA_SCRIPTS_C(X) HW_DATA_SCRIPTS_D(X)

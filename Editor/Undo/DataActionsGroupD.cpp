// The data actions of the script classes of group D.
#include "Editor/Undo/DataActionClasses.h"
#include "Editor/Undo/UMRDataAction.h"
#include "Engine/Scripts/AllScripts.h"

// GetScript and HasScript are member templates of Entity, so each script class gets them
// instantiated here beside its data actions, where the script headers are included.
#define HW_INSTANTIATE_SCRIPT(T)                                                                                       \
    HW_DATA_VALUE_TYPES(HW_INSTANTIATE_DATA_ACTION, T)                                                                 \
    template T* Entity::GetScript<T>(Handle);                                                                          \
    template bool Entity::HasScript<T>(Handle);

HW_DATA_SCRIPTS_D(HW_INSTANTIATE_SCRIPT)

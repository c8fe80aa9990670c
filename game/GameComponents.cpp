/*
 * Passes one registry through the registration function of each module in turn: first the engine,
 * then the shell and the framework, then levels 1 to 12. Nothing is registered directly here, so a
 * new level needs both its header among the includes and its call in the function below. The
 * template, level 0, is not among the calls.
 */
#include "GameComponents.h"

#include "framework/FrameworkComponents.h"
#include "levels/level01/Level1Components.h"
#include "levels/level02/Level2Components.h"
#include "levels/level03/Level3Components.h"
#include "levels/level04/Level4Components.h"
#include "levels/level05/Level5Components.h"
#include "levels/level06/Level6Components.h"
#include "levels/level07/Level7Components.h"
#include "levels/level08/Level8Components.h"
#include "levels/level09/Level9Components.h"
#include "levels/level10/Level10Components.h"
#include "levels/level11/Level11Components.h"
#include "levels/level12/Level12Components.h"
#include "shell/ShellComponents.h"

namespace lh {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
    RegisterShellComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterLevel1Components(registry);
    RegisterLevel2Components(registry);
    RegisterLevel3Components(registry);
    RegisterLevel4Components(registry);
    RegisterLevel5Components(registry);
    RegisterLevel6Components(registry);
    RegisterLevel7Components(registry);
    RegisterLevel8Components(registry);
    RegisterLevel9Components(registry);
    RegisterLevel10Components(registry);
    RegisterLevel11Components(registry);
    RegisterLevel12Components(registry);
}

}  // namespace lh

// One table of the game's registrations: each subsystem folder adds its own function here.
#include "game/GameTypes.h"

#include "game/ads/AdsTypes.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/hazards/EnemyTypes.h"
#include "game/hazards/HazardTypes.h"
#include "game/hazards/ModeTypes.h"
#include "game/hazards/SwitchTypes.h"
#include "game/placements/PlacementTypes.h"
#include "game/remoteconfig/RemoteConfigTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fpkit/KitTypes.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  // The kit first: game components derive from its activatable base.
  engine::RegisterKitTypes(registry);
  RegisterGameplayTypes(registry);
  RegisterHazardTypes(registry);
  RegisterEnemyTypes(registry);
  RegisterSwitchTypes(registry);
  RegisterModeTypes(registry);
  RegisterFrontendTypes(registry);
  RegisterRemoteConfigTypes(registry);
  RegisterAdsTypes(registry);
  RegisterAnalyticsTypes(registry);
  RegisterPlacementTypes(registry);
}

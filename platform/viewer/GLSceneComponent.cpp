/*
 * Ends the scene's loading state once the form has loaded.
 */
#include "platform/viewer/GLSceneComponent.h"

void TGLSceneComponent::Loaded() { Scene.Loaded(); }

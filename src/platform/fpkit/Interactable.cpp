// Interactable: prompt, interaction sound and the activation event. Depends on the engine's
// audio sources and the UI bindings (which it shares with buttons, validation included).
#include "platform/fpkit/Interactable.h"

#include "platform/engine/Engine.h"

namespace engine {

void Interactable::Setup() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void Interactable::Interact() {
  StandardInteraction();
  FireActivation();
}

void Interactable::StandardInteraction() {
  // A one-shot: the sound never cuts off what the source is already playing.
  if (audioSource && interactionSound) audioSource->PlayOneShot(interactionSound);
}

void Interactable::FireActivation() {
  // Copied: a bound operation may rewire this interactable while the event runs.
  const std::vector<Binding> bindings = onActivate;
  for (const Binding& b : bindings) InvokeBinding(engine(), b);
}

}  // namespace engine

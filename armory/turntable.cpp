/*
 * Turns the object about y in proportion to scaled frame time; at 20, one turn takes 18 seconds.
 */
#include "armory/turntable.h"

#include "engine/core/transform.h"

namespace nf {

void Turntable::Update() { transform().Rotate(Vector3(0, degreesPerSecond * time().deltaTime, 0)); }

}  // namespace nf

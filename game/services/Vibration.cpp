/*
 * Drops vibration requests while the switch is off and otherwise forwards them.
 */
#include "services/Vibration.h"

#include "platform/Device.h"

void Vibration::Vibrate(float seconds) {
  if (enabled_) platform::Device::Instance().Vibrate(seconds);
}

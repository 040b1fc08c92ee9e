/*
 * Drives OnTimer from an FLTK timeout: SetEnabled starts or cancels it, and Tick rearms it every
 * interval_ milliseconds before running the handler through Application().Guarded.
 */
#include "platform/app/Timer.h"

#include <FL/Fl.H>

#include "platform/app/Application.h"

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    Fl::add_timeout(interval_ / 1000.0, Tick, this);
  } else {
    Fl::remove_timeout(Tick, this);
  }
}

void TTimer::Tick(void* self) {
  auto* timer = static_cast<TTimer*>(self);
  Fl::repeat_timeout(timer->interval_ / 1000.0, Tick, self);
  if (timer->OnTimer) Application().Guarded(timer->OnTimer);
}

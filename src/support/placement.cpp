/*
 * Works out window positions from monitor rectangles alone: which monitor a form belongs to, where
 * it goes on that monitor, and what size and position are stored for it. MonitorNearestTo,
 * HoldsMoreThanHalf and the overlap measure answer "which monitor". ChooseMonitor,
 * KeepInsideWorkArea and MonitorRelative build on those answers, and ClampIntoArea finishes
 * KeepInsideWorkArea. No state is kept between calls.
 */
#include "support/placement.h"

#include <algorithm>
#include <cstdint>

namespace sp {

namespace {

// Distance to the nearest pixel of the half-open rectangle, 0 inside it. The last column is Right
// - 1, so with Left 0, Right 1920 and x 2000, dx is 81. The squares are taken in 64 bits so that
// far-off points do not overflow.
int64_t SquaredDistance(const TRect& rect, int x, int y) {
  const int64_t dx = x < rect.Left ? rect.Left - x : (x >= rect.Right ? x - (rect.Right - 1) : 0);
  const int64_t dy = y < rect.Top ? rect.Top - y : (y >= rect.Bottom ? y - (rect.Bottom - 1) : 0);
  return dx * dx + dy * dy;
}

// A width or height of 0 or less means the rectangles only touch or lie apart, which counts as no
// overlap.
int64_t OverlapArea(const TRect& a, const TRect& b) {
  const int64_t w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
  const int64_t h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The monitor a form is on: the one it overlaps most, else the nearest.
int MonitorOfRect(const TMonitorList& monitors, const TRect& form) {
  // Only a strictly larger area replaces the best, so the earlier monitor wins a tie, and a form
  // that overlaps no monitor leaves best at -1.
  int best = -1;
  int64_t bestArea = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t area = OverlapArea(monitors[i].Bounds, form);
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) return best;
  return MonitorNearestTo(monitors, form.Left + form.Width() / 2, form.Top + form.Height() / 2);
}

}  // namespace

bool HoldsMoreThanHalf(const TRect& monitor, const TRect& form) {
  const int overlapWidth = std::min(monitor.Right, form.Right) - std::max(monitor.Left, form.Left);
  const int overlapHeight = std::min(monitor.Bottom, form.Bottom) - std::max(monitor.Top, form.Top);
  // The halves are compared as doubles so that odd sizes come out exact: a form 101 wide needs an
  // overlap of 51, because 50 is not more than 50.5. A form lying apart from the monitor has a
  // negative overlap and fails.
  return overlapWidth > form.Width() / 2.0 && overlapHeight > form.Height() / 2.0;
}

int MonitorNearestTo(const TMonitorList& monitors, int x, int y) {
  int best = -1;
  int64_t bestDistance = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t distance = SquaredDistance(monitors[i].Bounds, x, y);
    // A monitor that contains the point has distance 0, and only a strictly smaller distance
    // replaces the best, so when overlapping monitors both contain it the first one is returned.
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

int ChooseMonitor(const TMonitorList& monitors, int preferred, const std::optional<TRect>& reference) {
  const int count = static_cast<int>(monitors.size());
  // A valid preferred index wins before anything else is checked; an index above 255 falls through
  // to the reference rules.
  if (preferred >= 0 && preferred < count && preferred <= 255) return preferred;
  if (count == 0) return -1;
  if (!reference) return 0;
  for (int i = 0; i < count; ++i) {
    if (HoldsMoreThanHalf(monitors[static_cast<size_t>(i)].Bounds, *reference)) return i;
  }
  return MonitorOfRect(monitors, *reference);
}

TPoint CentreOnWorkArea(const TRect& workArea, int width, int height) {
  const int centreX = (workArea.Left + workArea.Right) / 2;
  const int centreY = (workArea.Top + workArea.Bottom) / 2;
  return {centreX - width / 2, centreY - height / 2};
}

TPoint KeepInsideWorkArea(const TRect& form, const TRect& target, const TMonitorList& monitors,
                          const TRect& systemWorkArea) {
  const TPoint fallback{systemWorkArea.Left + 100, systemWorkArea.Top + 100};
  const int width = form.Width();
  const int height = form.Height();
  int left = form.Left;
  int top = form.Top;

  // The point one pixel inside the top-left corner decides which monitor the form starts on.
  const int from = MonitorNearestTo(monitors, left + 1, top + 1);
  if (from < 0) return fallback;
  TRect r = monitors[static_cast<size_t>(from)].WorkArea;
  // If the corner lies on no work area, R becomes the zero rectangle, so the shift below is the
  // target's own Left and Top.
  if (!r.Contains(left, top)) r = TRect{};
  // Example: an 800x600 form at (2000, 100) on the work area (1920, 0, 3840, 1040), with target
  // (0, 0, 1920, 1040), reaches past 1920, so left moves by 0 - 1920 to 80; top fits and stays at
  // 100.
  if (left + width > target.Right) left += target.Left - r.Left;
  if (left < target.Left) left += target.Left - r.Left;
  if (top + height > target.Bottom) top += target.Top - r.Top;
  if (top < target.Top) top += target.Top - r.Top;

  const int landed = MonitorNearestTo(monitors, left + 1, top + 1);
  const TRect w = monitors[static_cast<size_t>(landed)].WorkArea;
  if (w.IsEmpty()) return fallback;
  return ClampIntoArea(RectOf(left, top, width, height), w);
}

TPoint ClampIntoArea(const TRect& form, const TRect& area) {
  int left = form.Left;
  int top = form.Top;
  // Right and bottom are clamped first and left and top after, so a form larger than the area ends
  // flush with the area's left and top edges.
  if (left + form.Width() > area.Right) left = area.Right - form.Width();
  if (left < area.Left) left = area.Left;
  if (top + form.Height() > area.Bottom) top = area.Bottom - form.Height();
  if (top < area.Top) top = area.Top;
  return {left, top};
}

int MonitorRelative(const TRect& form, int coordinate, bool horizontal, const TMonitorList& monitors) {
  // The loop starts at index 1, so the first monitor's edge is never subtracted and a form on that
  // monitor keeps its screen coordinates.
  for (size_t i = 1; i < monitors.size(); ++i) {
    const TRect& bounds = monitors[i].Bounds;
    if (HoldsMoreThanHalf(bounds, form)) return coordinate - (horizontal ? bounds.Left : bounds.Top);
  }
  return coordinate;
}

TPoint DefaultFormPosition(int kind, const TRect& area, int width, int height) {
  switch (kind) {
    case kPlaceCentre:
      // Example: the area (0, 0, 1920, 1040) and an 800x600 form give (560, 220).
      return {area.Right / 2 - width / 2, area.Bottom / 2 - height / 2};
    case kPlaceTopLeft:
      return {area.Left, area.Top};
    case kPlaceTopRight:
      return {area.Right - width, area.Top};
    case kPlaceBottomRight:
      return {area.Right - width, area.Bottom - height};
    default:
      return {0, 0};
  }
}

int ClampToLimits(int value, int minimum, int maximum) {
  // A limit of 0 or less is ignored. The minimum is tested first, so it wins when the two limits
  // cross.
  if (minimum > 0 && value < minimum) return minimum;
  if (maximum > 0 && value > maximum) return maximum;
  return value;
}

TStoredPlacement PlacementToStore(const TRect& form, bool maximized, bool cascade, int edgeWidth, int edgeHeight,
                                  const TMonitorList& monitors) {
  TStoredPlacement stored;
  // Example: a maximized form 1936 wide with an edge width of 8 stores 1936 - 32 = 1904.
  stored.Width = maximized ? form.Width() - 4 * edgeWidth : form.Width();
  stored.Height = maximized ? form.Height() - 4 * edgeHeight : form.Height();
  if (cascade) {
    // The 50 pixels are added before MonitorRelative, so the stored offset is relative to the
    // form's monitor.
    stored.Left = MonitorRelative(form, form.Left + 50, true, monitors);
    stored.Top = MonitorRelative(form, form.Top + 50, false, monitors);
  } else if (!maximized) {
    stored.Left = MonitorRelative(form, form.Left, true, monitors);
    stored.Top = MonitorRelative(form, form.Top, false, monitors);
  }
  return stored;
}

}  // namespace sp

/*
 * Packs a cell value into two 32-bit payload words plus a kind tag. Factories write raw bytes
 * through Store, and accessors read them back through Load only when the tag matches. For a text,
 * the payload holds its shared block's pointer. So a copy retains the block, a move hands it over
 * and turns its source Null, and destruction or overwriting releases it.
 */
#include "workbook/cellvalue.h"

#include <utility>

namespace sp {

namespace {

static_assert(sizeof(void*) <= 2 * sizeof(uint32_t), "the payload holds a pointer");

template <typename T>
void Store(uint32_t (&payload)[2], T value) noexcept {
  static_assert(sizeof(T) <= sizeof payload);
  // Clearing both words first leaves no stale bits beside a narrower value, such as a bool or an
  // int32.
  payload[0] = payload[1] = 0;
  std::memcpy(payload, &value, sizeof value);
}

template <typename T>
T Load(const uint32_t (&payload)[2]) noexcept {
  T value;
  std::memcpy(&value, payload, sizeof value);
  return value;
}

}  // namespace

template <typename T>
TCellValue TCellValue::Make(TValueKind kind, T value) noexcept {
  TCellValue v;
  Store(v.payload_, value);
  v.kind_ = kind;
  return v;
}

TCellValue TCellValue::Integer(int32_t value) noexcept { return Make(TValueKind::Integer, value); }
TCellValue TCellValue::Number(double value) noexcept { return Make(TValueKind::Number, value); }
TCellValue TCellValue::DateTime(double value) noexcept { return Make(TValueKind::DateTime, value); }
TCellValue TCellValue::Boolean(bool value) noexcept { return Make(TValueKind::Boolean, value); }

TCellValue TCellValue::Text(const TWideText& text) noexcept {
  // The new value holds the block too, so its count goes up before the pointer is stored.
  TWideText::Retain(text.rep_);
  return Make(TValueKind::Text, text.rep_);
}

TCellValue TCellValue::Text(TWideText&& text) noexcept {
  // The pointer moves over with its hold and the source is left without a block, so no count
  // changes.
  return Make(TValueKind::Text, std::exchange(text.rep_, nullptr));
}

TCellValue& TCellValue::operator=(TCellValue&& other) noexcept {
  if (this != &other) {
    DropText();
    payload_[0] = other.payload_[0];
    payload_[1] = other.payload_[1];
    kind_ = other.kind_;
    // Marking the source Null keeps its destructor from releasing the block this value now holds.
    other.kind_ = TValueKind::Null;
  }
  return *this;
}

int32_t TCellValue::AsInteger() const noexcept { return kind_ == TValueKind::Integer ? Load<int32_t>(payload_) : 0; }

double TCellValue::AsDouble() const noexcept {
  return kind_ == TValueKind::Number || kind_ == TValueKind::DateTime ? Load<double>(payload_) : 0.0;
}

bool TCellValue::AsBoolean() const noexcept { return kind_ == TValueKind::Boolean && Load<bool>(payload_); }

std::u16string_view TCellValue::AsText() const noexcept { return TWideText::ViewOf(TextRep()); }

bool operator==(const TCellValue& a, const TCellValue& b) noexcept {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case TValueKind::Null: return true;
    case TValueKind::Integer: return a.AsInteger() == b.AsInteger();
    case TValueKind::Number:
    // Plain double comparison: NaN never equals itself, and 0.0 equals -0.0.
    case TValueKind::DateTime: return a.AsDouble() == b.AsDouble();
    case TValueKind::Boolean: return a.AsBoolean() == b.AsBoolean();
    case TValueKind::Text: return a.AsText() == b.AsText();
  }
  return false;
}

}  // namespace sp

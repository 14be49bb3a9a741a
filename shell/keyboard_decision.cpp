// The keyboard and idle handlers' decisions: movement table, delivery,
// activation and the idle call's service of a pending request.
#include "shell/keyboard_decision.h"

#include "engine/calc_state.h"

namespace {

constexpr uint8_t prefixByte = 0xE0;
constexpr uint8_t releaseBit = 0x80;

// Scan codes of the movement keys, make codes only; a release is the make
// code with bit 7 set.
struct MovementKey {
    uint8_t scanCode;
    uint8_t direction;
    bool needsPrefix;
};

constexpr MovementKey movementKeys[] = {
    {0x17, moveUp, false},     // I
    {0x24, moveLeft, false},   // J
    {0x25, moveRight, false},  // K
    {0x32, moveDown, false},   // M
    {0x48, moveUp, true},      // grey Up
    {0x4B, moveLeft, true},    // grey Left
    {0x4D, moveRight, true},   // grey Right
    {0x50, moveDown, true},    // grey Down
};

const MovementKey* findMovementKey(uint8_t scanCode) {
    for (const MovementKey& key : movementKeys)
        if (key.scanCode == scanCode) return &key;
    return nullptr;
}

void add(StepList& list, ShellStep step, uint8_t value = 0) {
    list.writes[list.count++] = {step, value};
}

// The movement table, applied once the prefix is cleared. `key` is the
// entry of the byte's make code; nullptr is another grey key.
void applyMovementTable(StepList& steps, const MovementKey* key, uint8_t byte) {
    if (!key) {
        add(steps, ShellStep::setMoving, 0);
        return;
    }
    if (byte & releaseBit) {
        add(steps, ShellStep::setMoving, 0);
        add(steps, ShellStep::setMoveDirection, 0);
    } else {
        add(steps, ShellStep::setMoveDirection, key->direction);
        add(steps, ShellStep::setMoving, 1);
    }
}

// `moving` as the stores leave it.
uint8_t movingAfter(const StepList& steps, uint8_t moving) {
    for (uint8_t i = 0; i < steps.count; ++i)
        if (steps.writes[i].step == ShellStep::setMoving) moving = steps.writes[i].value;
    return moving;
}

}  // namespace

KeyWatch watchKey(const WatchFields& fields, uint8_t byte) {
    KeyWatch watch;
    if (fields.busy != 1) {
        add(watch.steps, ShellStep::setMoving, 0);
    } else if (byte == prefixByte) {
        add(watch.steps, ShellStep::setExtendedPrefix, 1);
    } else {
        const MovementKey* key = findMovementKey(byte & uint8_t(~releaseBit));
        if (fields.extendedPrefix == 1 || (key && !key->needsPrefix)) {
            add(watch.steps, ShellStep::setExtendedPrefix, 0);
            applyMovementTable(watch.steps, key, byte);
        }
    }
    watch.consume = movingAfter(watch.steps, fields.moving) != 0;
    return watch;
}

StepList activate(uint8_t busy, bool numLockOn, bool inDos) {
    StepList steps;
    if (busy != 0 || !numLockOn) return steps;
    add(steps, ShellStep::setBusy, 1);
    if (inDos) {
        add(steps, ShellStep::setPopupPending, 1);
    } else {
        add(steps, ShellStep::setPopupPending, 0);
        add(steps, ShellStep::popUp);
    }
    add(steps, ShellStep::setBusy, 0);
    return steps;
}

StepList serveIdle(uint8_t popupPending) {
    StepList steps;
    if (popupPending == 0) return steps;
    add(steps, ShellStep::setPopupPending, 0);
    add(steps, ShellStep::setBusy, 1);
    add(steps, ShellStep::popUp);
    add(steps, ShellStep::setBusy, 0);
    return steps;
}

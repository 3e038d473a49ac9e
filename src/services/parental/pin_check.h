#pragma once

// What a PIN check answered. During a wait nothing is checked: waitSeconds says how long
// remains.
struct PinCheck {
    enum Outcome {
        Accepted,
        Wrong,     // counted towards the wait
        Waiting,   // refused unchecked
        Malformed, // not four digits; not counted
        NoPin,     // there is no PIN to check against
    };
    Outcome outcome = NoPin;
    int waitSeconds = 0;

    bool accepted() const { return outcome == Accepted; }
};

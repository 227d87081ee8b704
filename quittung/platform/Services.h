#pragma once

class Prompter;
class Clock;
class Beeper;
class Printer;

// The program's ways out of the process, handed to every window.
struct Services {
    Prompter& prompter;
    Clock& clock;
    Beeper& beeper;
    Printer& printer;
};

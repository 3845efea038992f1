#pragma once
// dtuctl's exit codes, the same for every command.
namespace ExitCode {
constexpr int Done = 0;
constexpr int NoAnswer = 1;     // nothing came back in time
constexpr int Refused = 2;      // the device answered that it refused
constexpr int InvalidInput = 3; // bad arguments or values
constexpr int LinkFailure = 4;  // the port could not be opened or written
}

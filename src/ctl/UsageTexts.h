#pragma once

namespace vx30::ctl {

// The --help texts.

inline constexpr const char* MainUsage =
    "Usage: vx30ctl COMMAND [options]\n"
    "The VX-30 Remote core without a window: watch a controller, log its history,\n"
    "move its cover picture and parameters, export day files.\n"
    "\n"
    "Commands:\n"
    "  ports                             the serial ports the program would list\n"
    "  monitor --port PATH               print the item list and trouble codes every poll cycle\n"
    "  log --port PATH [--dir DIR]       record the day file unattended, reconnecting by itself\n"
    "  gateway --port NAME=PATH ... --mqtt mqtt://HOST:PORT\n"
    "                                    many controllers at once, published to an MQTT broker\n"
    "  picture upload|download FILE.bmp --port PATH\n"
    "  picture default --port PATH       the cover picture transfers\n"
    "  params read --port PATH           the controller's 32 parameters\n"
    "  params write --port PATH ID=VALUE ...\n"
    "  export FILE.rec                   a day file as CSV\n"
    "  frame HEX                         a typed frame with its CRC\n"
    "\n"
    "vx30ctl COMMAND --help tells more. Exit status: 0 done, 2 wrong command line,\n"
    "3 the port or the controller failed or a transfer ended red, 1 anything else\n"
    "(a file, or output that could not be written). Ctrl-C, SIGTERM and SIGHUP end\n"
    "every command in order.\n";

inline constexpr const char* PortsUsage =
    "Usage: vx30ctl ports\n"
    "Lists the serial ports the program would offer, one a line (possibly none).\n"
    "Any other path, a pseudo-terminal for one, can still be given to --port.\n";

inline constexpr const char* MonitorUsage =
    "Usage: vx30ctl monitor --port PATH [--slave N] [--seconds S] [--format text|json]\n"
    "                       [--language FILE] [--lang 0|1|2]\n"
    "Connects as the program does (three echoes, all 32 parameters, then polling\n"
    "every 500 ms) and prints, once per poll cycle, what the item list shows: row,\n"
    "SPN, name, value and unit of all 67 rows, then the trouble codes newest first\n"
    "and the alert.\n"
    "\n"
    "  --port PATH      serial device (or pseudo-terminal) of the controller\n"
    "  --slave N        slave address 1..254 (default 6)\n"
    "  --seconds S      stop after S seconds (default: until Ctrl-C or SIGTERM/SIGHUP)\n"
    "  --format F       text (default; redrawn in place on a terminal) or json, one\n"
    "                   object a line: time, identity, items, adtc, alert\n"
    "  --language FILE  language file for the item names (default: the\n"
    "                   \"VX-30 Language.ini\" beside vx30ctl)\n"
    "  --lang N         0 English (default), 1 Traditional Chinese, 2 Simplified Chinese\n"
    "\n"
    "Exit status 3 when the port cannot be opened or goes away, or the controller\n"
    "stops answering.\n";

inline constexpr const char* LogUsage =
    "Usage: vx30ctl log --port PATH [--slave N] [--dir DIR]\n"
    "Records the controller's history unattended, exactly as the program's recorder\n"
    "does: one sample a second into DIR/Record/<yyyymmdd>-<bar code>.rec, saved every\n"
    "ten minutes, at midnight and on Ctrl-C, SIGTERM or SIGHUP. When the link fails,\n"
    "waits 5 s and connects again (reopening the port if it was lost), for as long\n"
    "as it runs. Progress goes to stderr.\n"
    "\n"
    "  --port PATH      serial device of the controller\n"
    "  --slave N        slave address 1..254 (default 6)\n"
    "  --dir DIR        folder that holds the Record folder (default: beside vx30ctl)\n"
    "\n"
    "Exit status 0 after a stop with everything saved, 1 when the last save failed.\n";

inline constexpr const char* GatewayUsage =
    "Usage: vx30ctl gateway --port NAME=PATH [--port NAME=PATH ...] --mqtt URL [options]\n"
    "       vx30ctl gateway --config FILE.json\n"
    "Polls every controller as `log` does (its own day files, a new try 5 s after\n"
    "a failure) in one process and publishes what each shows to an MQTT broker:\n"
    "vx30/NAME/status, identity, values (once a poll cycle), adtc and events, with\n"
    "Home Assistant discovery. Reads only: never writes parameters or pictures,\n"
    "and takes nothing from the broker but homeassistant/status.\n"
    "\n"
    "  --port NAME=PATH         a controller: NAME (letters, digits, '-', '_') and its\n"
    "                           serial device; once per controller\n"
    "  --mqtt URL               mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883)\n"
    "  --mqtt-username NAME     user name at the broker\n"
    "  --mqtt-password-file F   the password: the file's first line (or the\n"
    "                           environment variable VX30_MQTT_PASSWORD)\n"
    "  --mqtt-ca FILE           mqtts://: the authority of the broker's certificate\n"
    "                           (the broker's name is checked against it)\n"
    "  --mqtt-cert FILE, --mqtt-key FILE   a client certificate, when the broker asks\n"
    "  --gateway-id ID          names vx30/gateway/ID/status (default: the host name)\n"
    "  --record-dir DIR         day files go to DIR/NAME/Record/<yyyymmdd>-<bar code>.rec\n"
    "                           (default DIR: beside vx30ctl)\n"
    "  --events FILE            the event history recorded and published from\n"
    "                           (default DIR/vx30-events.sqlite); what the broker has\n"
    "                           not taken is sent after a restart, once, in order\n"
    "  --slave N                slave address 1..254 of every controller (default 6)\n"
    "  --no-discovery           no Home Assistant discovery\n"
    "  --language FILE, --lang N   texts of the items and trouble codes\n"
    "  --config FILE            the options as a JSON object: {\"port\": {\"gen-a\":\n"
    "                           \"/dev/ttyUSB0\"}, \"mqtt\": \"mqtt://broker:1883\", ..}\n"
    "\n"
    "Ctrl-C, SIGTERM and SIGHUP save every day file and publish \"offline\". Exit\n"
    "status 0 after a stop with everything saved, 1 when a save failed or a file\n"
    "cannot be read, 2 for a wrong command line or configuration.\n";

inline constexpr const char* PictureUsage =
    "Usage: vx30ctl picture upload FILE.bmp --port PATH [--slave N]\n"
    "       vx30ctl picture download FILE.bmp --port PATH [--slave N]\n"
    "       vx30ctl picture default --port PATH [--slave N]\n"
    "The cover picture procedures of the program, through the link supervisor:\n"
    "  upload    writes a 320 x 240 one-bit bitmap into the controller\n"
    "  download  reads the controller's picture into a one-bit bitmap file\n"
    "  default   makes the controller show its built-in picture\n"
    "A progress line (blocks of 160, percent, seconds) goes to stderr on a terminal.\n"
    "\n"
    "  --language FILE, --lang N   texts of the format warning\n"
    "\n"
    "Exit status 3 when the link fails or the transfer ends red (not confirmed,\n"
    "or no user picture in the controller for a download).\n";

inline constexpr const char* ParamsUsage =
    "Usage: vx30ctl params read --port PATH [--slave N] [--format text|json]\n"
    "       vx30ctl params write --port PATH [--slave N] ID=VALUE ...\n"
    "read   prints all 32 controller parameters with their meaning where the\n"
    "       program knows it (the Display and Unit Setting window's table).\n"
    "write  sets the given parameters and keeps the others as the controller has\n"
    "       them, with the program's Up Load procedure (test mode, write, read back,\n"
    "       leave test mode). Writable IDs and values:\n"
    "         1 LCD Brightness 0..10        2 Fuel Tank 0..10000 (Litre)\n"
    "         3 Service Hour 0..9999        5 Beep ON/OFF: OFF ON\n"
    "         6 Speed Unit: KM/H MPH        7 Distance Unit: KM MILES\n"
    "         8 Pressure Unit: KPA PSI BAR  9 Volume Unit: LITRE GAL\n"
    "        10 Temperature Unit: 0 (C) 1 (F)\n"
    "        11 Language Select: 0 English, 1 Traditional Chinese\n"
    "        12 Quad Meter Adjust: OFF ON  13 Max RPM 2000..9000\n"
    "        14 Max Speed 100..200         15 Graph Time Range: 0..6\n"
    "                                         (4 Mins .. 8 Hours)\n"
    "        30 J1939 Device Address 1..254\n"
    "        31 J1939 Request: No Yes      32 J1939 Request Time 1..30 (Sec)\n"
    "       A list value is its index or its text (case does not matter).\n"
    "\n"
    "  --language FILE, --lang N   texts of the parameter names\n"
    "\n"
    "Exit status 2 for an ID that cannot be written or a value out of range,\n"
    "3 when the link fails or the write ends red.\n";

inline constexpr const char* ExportUsage =
    "Usage: vx30ctl export FILE.rec [--item N | --all] [--from HH:MM] [--to HH:MM]\n"
    "Prints a day file as CSV: a header row, then one row per recorded second with\n"
    "the time of day and the engineering values of the curve items, computed as\n"
    "the curve view does (empty where the second holds no value).\n"
    "\n"
    "  --item N         one curve item: 1 engine speed, 2 coolant temperature,\n"
    "                   3 keyswitch battery, 4 battery, 5 intake manifold pressure,\n"
    "                   6 oil pressure, 7 intake manifold temperature, 8 fuel rate\n"
    "  --all            all eight (the default)\n"
    "  --from HH:MM     first minute (default 00:00)\n"
    "  --to HH:MM       end, not included (default 24:00)\n"
    "  --language FILE, --lang N   texts of the column names\n";

inline constexpr const char* FrameUsage =
    "Usage: vx30ctl frame HEX\n"
    "Builds the diagnostics console's typed frame from hexadecimal byte pairs\n"
    "(\"060800001234\"; a last single digit is ignored; at least one byte) and prints\n"
    "its bytes with the CRC-16 appended, low byte first.\n";

} // namespace vx30::ctl

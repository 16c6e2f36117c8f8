#include "tool/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace vx30::tool {

namespace {

constexpr const char* HelpName = "--help";
constexpr const char* ShortHelp = "-h";
// What CLI11 records for a flag given without "=value".
constexpr const char* FlagGiven = "true";

const OptionRule* FindSpec(const std::vector<const OptionRule*>& rules, const std::string& name) {
    for (const OptionRule* rule : rules) {
        if (name == rule->Name) {
            return rule;
        }
    }
    return nullptr;
}

std::vector<const OptionRule*> AndHelp(const std::vector<OptionRule>& rules,
                                       const OptionRule& help) {
    std::vector<const OptionRule*> all = {&help};
    for (const OptionRule& rule : rules) {
        all.push_back(&rule);
    }
    return all;
}

bool LooksLikeLongOption(const std::string& word) {
    return word.size() >= 2 && word[0] == '-' && word[1] == '-';
}

// The arguments as CLI11 takes them: last first, and with what CLI11 reads
// differently said its way. CLI11 reads "--port=" as "--port" with its
// value in the next word; an unset variable in a script's --port="$DEVICE"
// would take the option after it as the port. Here it is the empty value it
// says, given as its own word, which CLI11 takes as it is. And CLI11 reads
// "--all=" and "--all=true" as "--all": one more "=" keeps the value from
// being either, so that it is refused as the value of a flag.
std::vector<std::string> Cli11Arguments(const std::vector<std::string>& arguments,
                                        const std::vector<const OptionRule*>& rules) {
    std::vector<std::string> words;
    bool valueNext = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (valueNext || !LooksLikeLongOption(argument)) {
            words.push_back(argument);
            valueNext = false;
            continue;
        }
        if (argument == "--") {
            words.insert(words.end(), arguments.begin() + i, arguments.end());
            break;
        }
        const size_t equals = argument.find('=');
        const OptionRule* rule = FindSpec(rules, argument.substr(0, equals));
        if (rule != nullptr && !rule->TakesValue && equals != std::string::npos) {
            words.push_back(argument + "=");
        } else if (rule != nullptr && rule->TakesValue && equals + 1 == argument.size()) {
            words.push_back(rule->Name);
            words.emplace_back();
        } else {
            words.push_back(argument);
            valueNext = rule != nullptr && rule->TakesValue && equals == std::string::npos;
        }
    }
    std::reverse(words.begin(), words.end());
    return words;
}

// An option as CLI11 met it: the rule it answers to, what CLI11 recorded
// (the value, or for a flag "true" or the text after its "="), and how
// many leftovers came before it.
struct Occurrence {
    const OptionRule* Rule;
    std::string Result;
    size_t LeftoversBefore;
};

// Sorts one leftover: a word that is no option, an option no rule names,
// "--" and what follows it. A lone "-h" asks for help: CLI11 would read
// "-hx" as "-h -x", where "-hx" is a word.
bool SortLeftover(const std::string& word, bool& optionsEnded, ParsedArguments& parsed,
                  std::string& error) {
    if (optionsEnded) {
        parsed.Positional.push_back(word);
    } else if (word == "--") {
        optionsEnded = true;
    } else if (word == ShortHelp) {
        parsed.Help = true;
    } else if (LooksLikeLongOption(word)) {
        error = "unknown option " + word.substr(0, word.find('='));
        return false;
    } else {
        parsed.Positional.push_back(word);
    }
    return true;
}

// Takes one option given. A second one would silently win over the first,
// and a script that builds its command line by appending would not see
// which counts.
bool TakeOccurrence(const Occurrence& occurrence, const OptionRule* help, ParsedArguments& parsed,
                    std::string& error) {
    const std::string name = occurrence.Rule->Name;
    if (occurrence.Rule == help) {
        parsed.Help = true;
        if (occurrence.Result != FlagGiven) {
            error = "unknown option " + name;
            return false;
        }
    } else if (occurrence.Rule->Repeatable && occurrence.Rule->TakesValue) {
        parsed.Repeated[name].push_back(occurrence.Result);
    } else if (parsed.Has(name)) {
        error = name + " is given twice";
        return false;
    } else if (occurrence.Rule->TakesValue) {
        parsed.Values[name] = occurrence.Result;
    } else if (occurrence.Result != FlagGiven) {
        error = name + " takes no value";
        return false;
    } else {
        parsed.Flags.push_back(name);
    }
    return true;
}

// Goes through the leftovers and the options in the order they stood on
// the command line; the first thing wrong is the one reported.
bool SortInOrder(const std::vector<std::string>& leftovers,
                 const std::vector<Occurrence>& occurrences, const OptionRule* help,
                 ParsedArguments& parsed, std::string& error) {
    bool optionsEnded = false;
    size_t next = 0;
    for (size_t i = 0; i <= leftovers.size(); ++i) {
        for (; next < occurrences.size() && occurrences[next].LeftoversBefore <= i; ++next) {
            if (!TakeOccurrence(occurrences[next], help, parsed, error)) {
                return false;
            }
        }
        if (i < leftovers.size() && !SortLeftover(leftovers[i], optionsEnded, parsed, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ParsedArguments::Has(const std::string& name) const {
    return Values.count(name) != 0 || Repeated.count(name) != 0 ||
           std::find(Flags.begin(), Flags.end(), name) != Flags.end();
}

std::vector<std::string> ParsedArguments::All(const std::string& name) const {
    const auto found = Repeated.find(name);
    return found == Repeated.end() ? std::vector<std::string>() : found->second;
}

std::optional<std::string> ParsedArguments::Value(const std::string& name) const {
    const auto found = Values.find(name);
    if (found == Values.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool ParseCommandArguments(const std::vector<std::string>& arguments,
                           const std::vector<OptionRule>& rules, ParsedArguments& parsed,
                           std::string& error) {
    parsed = ParsedArguments{};
    CLI::App app;
    // The commands print their own usage texts; the words and the unknown
    // options are left over for SortInOrder.
    app.set_help_flag();
    app.allow_extras();
    const OptionRule help{HelpName, false};
    const std::vector<const OptionRule*> all = AndHelp(rules, help);
    std::vector<Occurrence> occurrences;
    for (const OptionRule* rule : all) {
        // Every option reports each time it is met, with the leftovers
        // before it: that keeps the order of the whole command line.
        CLI::Option* option = app.add_option(rule->Name, [&, rule](const CLI::results_t& results) {
            occurrences.push_back(
                {rule, results.empty() ? std::string() : results.back(), app.remaining_size()});
            return true;
        });
        option->trigger_on_parse();
        if (!rule->TakesValue) {
            option->expected(0);
        }
    }
    std::vector<std::string> words = Cli11Arguments(arguments, all);
    // CLI11 gives up only on an option that ends the command line without
    // its value; what came before it is still sorted first.
    bool valueMissing = false;
    try {
        app.parse(words);
    } catch (const CLI::ArgumentMismatch&) {
        valueMissing = true;
    } catch (const CLI::ParseError& failure) {
        // Nothing else is expected of the options declared here.
        error = failure.what();
        return false;
    }
    if (!SortInOrder(app.remaining(), occurrences, &help, parsed, error)) {
        return false;
    }
    if (valueMissing) {
        const std::string& name = arguments.back();
        const OptionRule* rule = FindSpec(all, name);
        const bool repeatable = rule != nullptr && rule->Repeatable;
        error = name + (parsed.Has(name) && !repeatable ? " is given twice" : " needs a value");
        return false;
    }
    return true;
}

} // namespace vx30::tool

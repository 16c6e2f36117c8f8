#include "render/RenderCommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace vx30 {

namespace {

std::string FirstName(const CommandOption& option) {
    const std::string names = option.Names;
    return names.substr(0, names.find(','));
}

// CLI11 2.1 reads "--name=" as a bare "--name" and then takes the next
// argument as its value, whatever it is, and "-o=x" as the value "=x".
// Hands it "NAME=VALUE" of a value option as NAME and VALUE apart instead,
// which it takes as they are: an empty value stays the value, for the
// option's own rule to refuse. An argument that is itself a value is left
// as it is.
std::vector<std::string> SeparateJoinedValues(const CLI::App& app,
                                              const std::vector<std::string>& arguments) {
    std::vector<std::string> separated;
    bool valueNext = false;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (valueNext || optionsEnded) {
            separated.push_back(argument);
            valueNext = false;
            continue;
        }
        optionsEnded = argument == "--";
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const CLI::Option* option =
            name.size() > 1 && name[0] == '-' ? app.get_option_no_throw(name) : nullptr;
        const bool takesValue = option != nullptr && option->get_expected_min() > 0;
        if (takesValue && equals != std::string::npos) {
            separated.push_back(name);
            separated.push_back(argument.substr(equals + 1));
            continue;
        }
        valueNext = takesValue;
        separated.push_back(argument);
    }
    return separated;
}

// Anything CLI11 could not place: "--colour=red" is an unknown option,
// "stray" or "-x" an unexpected argument.
std::string UnexpectedArgumentText(const std::string& argument) {
    if (argument.size() > 2 && argument.rfind("--", 0) == 0) {
        return "unknown option " + argument.substr(0, argument.find('='));
    }
    return "unexpected argument '" + argument + "'";
}

} // namespace

std::string MissingOptionText(const CommandOption& option) {
    return "missing " + FirstName(option);
}

std::string GivenTwiceText(const CommandOption& option) {
    return FirstName(option) + " is given twice";
}

std::string SplitCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<CommandOption>& options,
                             std::vector<GivenValue>& values, bool& helpAsked) {
    CLI::App app;
    app.set_help_flag(); // the usage texts are our own
    app.allow_extras();  // reported below in our words
    // Every value is kept, so that a second one can be refused rather than
    // silently win.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    const CLI::Option* help = app.add_flag("-h,--help");
    std::vector<const CLI::Option*> declared;
    for (const CommandOption& option : options) {
        declared.push_back(app.add_option(option.Names));
    }

    const std::vector<std::string> separated = SeparateJoinedValues(app, arguments);
    std::vector<std::string> lastFirst(separated.rbegin(), separated.rend()); // as CLI11 takes them
    try {
        app.parse(lastFirst);
    } catch (const CLI::ArgumentMismatch&) {
        // A value option takes the next argument whatever it is, so only
        // the last one can go without.
        return "option " + separated.back() + " needs a value";
    } catch (const CLI::ParseError& error) {
        return error.what();
    }

    helpAsked = help->count() > 0;
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        return UnexpectedArgumentText(extras.front());
    }
    std::vector<size_t> taken(options.size(), 0);
    for (const CLI::Option* option : app.parse_order()) {
        const auto found = std::find(declared.begin(), declared.end(), option);
        if (found != declared.end()) {
            const size_t index = static_cast<size_t>(found - declared.begin());
            values.push_back({index, option->results()[taken[index]++]});
        }
    }
    return {};
}

} // namespace vx30

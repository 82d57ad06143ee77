#pragma once
// Command-line options of the form --name value (or --name for a switch).

#include <map>
#include <set>
#include <string>
#include <vector>

struct Options {
    std::string command;
    std::map<std::string, std::string> values;
    mutable std::set<std::string> read;

    bool has(const std::string& name) const;
    std::string text(const std::string& name, const std::string& fallback) const;
    long long integer(const std::string& name, long long fallback) const;
    double real(const std::string& name, double fallback) const;
    // A list of reals: "a,b,c" or a range "from:to:step".
    std::vector<double> reals(const std::string& name, const std::vector<double>& fallback) const;
    // Names given but never asked for, e.g. misspelt ones.
    std::vector<std::string> unread() const;
};

// argv[1] is the command; fails with a message on a malformed argument.
bool parseoptions(int argc, char** argv, Options& out, std::string& error);

// Reports every option given but never asked for, as "train COMMAND: unknown
// option --NAME" on stderr; true when there was one.
bool unknownoptions(const Options& o);

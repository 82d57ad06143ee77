// Command-line parsing.

#include "options.h"

#include <cstdio>
#include <cstdlib>

// Reads options parsed from argv by name. Every getter records the name it was asked for in the
// mutable read set, so unread() can afterwards list the names given but never queried, such as
// misspelt ones.
bool Options::has(const std::string& name) const
{
    read.insert(name);
    return values.count(name) > 0;
}

std::string Options::text(const std::string& name, const std::string& fallback) const
{
    read.insert(name);
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

long long Options::integer(const std::string& name, long long fallback) const
{
    read.insert(name);
    const auto it = values.find(name);
    // Parses with strtoll in base 10. A value that is not a number gives 0, and a bare switch
    // gives 1.
    return it == values.end() ? fallback : std::strtoll(it->second.c_str(), nullptr, 10);
}

double Options::real(const std::string& name, double fallback) const
{
    read.insert(name);
    const auto it = values.find(name);
    return it == values.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

std::vector<double> Options::reals(const std::string& name, const std::vector<double>& fallback) const
{
    read.insert(name);
    const auto it = values.find(name);
    if (it == values.end())
        return fallback;
    const std::string& s = it->second;
    std::vector<double> out;
    // Range form: "1.8:2.2:0.1" gives 1.8, 1.9, 2.0, 2.1 and 2.2, with the 1e-9 slack keeping the
    // end despite rounding. A step of 0 or less gives an empty list.
    if (s.find(':') != std::string::npos) {
        char* p = nullptr;
        const double a = std::strtod(s.c_str(), &p);
        const double b = std::strtod(p + 1, &p);
        const double step = std::strtod(p + 1, nullptr);
        if (step > 0)
            for (int i = 0; a + i * step <= b + 1e-9; ++i)
                out.push_back(a + i * step);
        return out;
    }
    const char* p = s.c_str();
    while (*p) {
        char* end = nullptr;
        out.push_back(std::strtod(p, &end));
        // Stops at the first text that does not parse as a number, keeping what was read before
        // it.
        if (end == p)
            break;
        p = *end == ',' ? end + 1 : end;
    }
    return out;
}

std::vector<std::string> Options::unread() const
{
    std::vector<std::string> out;
    for (const auto& kv : values)
        if (!read.count(kv.first))
            out.push_back(kv.first);
    return out;
}

bool parseoptions(int argc, char** argv, Options& out, std::string& error)
{
    out = Options();
    if (argc < 2) {
        error = "no command";
        return false;
    }
    out.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // An argument must be at least "--" plus one character, so a bare "--" is rejected.
        if (a.size() < 3 || a[0] != '-' || a[1] != '-') {
            error = "unexpected argument " + a;
            return false;
        }
        const std::string name = a.substr(2);
        // The next argument is the value unless it starts with "--". So "--x --y" makes x the
        // switch value "1", while "--x -3" takes -3. A repeated name keeps its last value.
        if (i + 1 < argc && (argv[i + 1][0] != '-' || argv[i + 1][1] != '-'))
            out.values[name] = argv[++i];
        else
            out.values[name] = "1";
    }
    return true;
}

bool unknownoptions(const Options& o)
{
    const std::vector<std::string> extra = o.unread();
    for (const std::string& e : extra)
        std::fprintf(stderr, "train %s: unknown option --%s\n", o.command.c_str(), e.c_str());
    return !extra.empty();
}

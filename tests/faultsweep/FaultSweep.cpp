// fault_sweep: fails each host call of a command in turn and checks how the
// plug-in copes. For each scenario it replays the command once to count the
// calls of every service, then once per (service, k) with that call failing,
// and once per cancel check with the user cancelling there; each run is a
// forked process with a fresh host. A run is
//   ok            the model as after the command, as before it, or made of
//                 whole elements of the command's result with a message
//                 (a report or alert the clean run did not show); a cancel
//                 leaves the model as before
//   half-changed  elements that are neither as before nor as after
//   silent        the command failed (model as before or partly done) and
//                 said nothing
//   misuse        the plug-in misused a service
//   leak          a handle or memo was still alive after the unload
//   crash         the run died (a signal, or no answer within the time limit)
// A scenario file holds its setup steps, a line "--- command ---", and the
// command's steps (answers, no expectations).
#include "hostsim/Host.h"
#include "hostsim/ParamScripts.h"
#include "hostsim/Scenario.h"
#include "hostsim/ServiceNames.h"

#include <picojson.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kClasses[] = {"ok", "half-changed", "silent", "misuse", "leak", "crash"};

struct Options {
    std::string plugin, project;
    std::vector<std::string> scenarios;
    int jobs = 4;
    int cap = 12;        // every k up to cap, then cap samples above
    int every = 1;       // run only every n-th (service, k) (sanitizer passes)
    int timeoutSec = 60; // per run
    bool reportOnly = false;
    std::string known; // the runs known to fail ("" for none)
};

struct Scenario {
    std::string name;
    std::vector<hostsim::ScenarioStep> setup, command;
};

// What one run left: the elements (without GUIDs, which depend on the order
// of creation), the messages shown during the command, and the checks.
struct Outcome {
    std::vector<std::string> elements;
    std::vector<std::string> messages;
    std::map<std::string, int> calls; // during the command
    bool misuse = false, leak = false;
    std::string firstMisuse;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ReadScenario(const std::string& path, Scenario* s) {
    const std::string text = ReadFile(path);
    const std::string mark = "--- command ---";
    const auto at = text.find(mark);
    std::string error;
    s->name = std::filesystem::path(path).stem().string();
    if (at == std::string::npos) {
        std::cerr << path << ": no \"" << mark << "\" line\n";
        return false;
    }
    // The command keeps its line numbers: the setup part is blanked.
    std::string command = text;
    for (std::size_t i = 0; i < at + mark.size(); ++i)
        if (command[i] != '\n')
            command[i] = ' ';
    if (!hostsim::ParseScenario(text.substr(0, at), &s->setup, &error) ||
        !hostsim::ParseScenario(command, &s->command, &error)) {
        std::cerr << path << ": " << error << "\n";
        return false;
    }
    return true;
}

// The parameters the add-on writes outside its undo steps only to make the
// host re-read an object; their values say nothing about the command's work.
bool IsReReadParam(const picojson::value& p) {
    return p.is<picojson::object>() && p.contains("name") && p.get("name").is<std::string>() &&
           p.get("name").get<std::string>() == "dummy";
}

std::string Name(const picojson::value& v) {
    return v.is<std::string>() ? v.get<std::string>() : v.serialize();
}

// The model as comparable records, one per element of the floor plan and of
// every detail database, without GUIDs (they depend on the order of
// creation). Each record carries what belongs to its element in the model:
// its database, the elements linked to it, its user data and observation.
// Elements are named by label (GUID when unlabelled).
std::vector<std::string> Elements(const std::string& projectJson) {
    picojson::value v;
    std::vector<std::string> out;
    if (!picojson::parse(v, projectJson).empty() || !v.is<picojson::object>())
        return {"<unreadable model>"};
    const auto& o = v.get<picojson::object>();
    auto array = [&](const char* key) {
        const auto it = o.find(key);
        return it != o.end() && it->second.is<picojson::array>() ? it->second.get<picojson::array>()
                                                                 : picojson::array{};
    };
    std::map<std::string, picojson::object>
        extra; // element name -> its links, user data, observation
    for (const auto& l : array("links")) {
        if (!l.is<picojson::object>() || !l.contains("to") || !l.get("to").is<picojson::array>())
            continue;
        for (const auto& to : l.get("to").get<picojson::array>()) {
            auto& from = extra[Name(to)]["linkedFrom"];
            if (!from.is<picojson::array>())
                from = picojson::value(picojson::array{});
            from.get<picojson::array>().push_back(picojson::value(Name(l.get("from"))));
        }
    }
    for (const auto& u : array("userData"))
        if (u.is<picojson::object>() && u.contains("element")) {
            picojson::object data = u.get<picojson::object>();
            data.erase("element");
            extra[Name(u.get("element"))]["userData"] = picojson::value(data);
        }
    for (const auto& e : array("observed"))
        extra[Name(e)]["observed"] = picojson::value(true);

    auto add = [&](const picojson::array& elements, const std::string& database) {
        for (const auto& e : elements) {
            if (!e.is<picojson::object>()) {
                out.push_back(e.serialize());
                continue;
            }
            picojson::object r = e.get<picojson::object>();
            const std::string name = r.count("label") ? Name(r["label"]) : Name(r["guid"]);
            r.erase("guid");
            if (r.count("params") && r["params"].is<picojson::array>()) {
                auto& params = r["params"].get<picojson::array>();
                params.erase(std::remove_if(params.begin(), params.end(), IsReReadParam),
                             params.end());
            }
            r["database"] = picojson::value(database);
            const auto it = extra.find(name);
            if (it != extra.end())
                for (const auto& [k, x] : it->second)
                    r[k] = x;
            out.push_back(picojson::value(r).serialize());
        }
    };
    add(array("elements"), "");
    for (const auto& d : array("databases"))
        if (d.is<picojson::object>() && d.contains("elements") &&
            d.get("elements").is<picojson::array>()) {
            // A detail database is a record of its own too.
            picojson::object db = d.get<picojson::object>();
            const std::string name = db.count("name") ? Name(db["name"]) : "";
            db.erase("elements");
            db.erase("selection");
            db.erase("zoom");
            db.erase("id");
            out.push_back(picojson::value(db).serialize());
            add(d.get("elements").get<picojson::array>(), name);
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Records as the elements' own parameter scripts would leave them: the host
// runs them outside any undo step when the add-on asks for a re-read, so an
// object changed only that way is as before. Answers (scripted, before)
// pairs for the records the scripts change.
std::map<std::string, std::string> ScriptedRecords(hostsim::Host& host) {
    hostsim::Project& project = host.project();
    const std::vector<std::string> plain = Elements(host.ProjectJson());
    hostsim::Model saved = project.model();
    auto run = [&](hostsim::ElementList& elements) {
        for (auto& e : elements) {
            if (e.type != API_ObjectID)
                continue;
            const hostsim::LibPart* part = project.FindPartByIndex(e.object.libInd);
            if (part != nullptr && !part->script.empty())
                hostsim::RunParamScript(part->script, e);
        }
    };
    run(project.elements);
    for (auto& d : project.details)
        run(d.elements);
    const std::vector<std::string> scripted = Elements(host.ProjectJson());
    project.RestoreModel(std::move(saved));
    // Both lists are sorted; the records a script left alone are in both.
    std::vector<std::string> onlyPlain, onlyScripted;
    std::set_difference(plain.begin(), plain.end(), scripted.begin(), scripted.end(),
                        std::back_inserter(onlyPlain));
    std::set_difference(scripted.begin(), scripted.end(), plain.begin(), plain.end(),
                        std::back_inserter(onlyScripted));
    std::map<std::string, std::string> pairs;
    // Pair them by the element's name and database, which scripts do not change.
    auto key = [](const std::string& record) {
        picojson::value v;
        picojson::parse(v, record);
        if (!v.is<picojson::object>())
            return record;
        const auto& o = v.get<picojson::object>();
        std::string k;
        for (const char* f : {"label", "database", "pos", "part"}) {
            const auto it = o.find(f);
            k += it == o.end() ? "-" : it->second.serialize();
            k += "|";
        }
        return k;
    };
    std::map<std::string, std::vector<std::string>> byKey;
    for (const auto& r : onlyPlain)
        byKey[key(r)].push_back(r);
    for (const auto& r : onlyScripted) {
        auto it = byKey.find(key(r));
        if (it != byKey.end() && it->second.size() == 1)
            pairs[r] = it->second.front();
    }
    return pairs;
}

// Maps each record a parameter-script run alone made to its record before.
void Unscript(std::vector<std::string>* records, const std::map<std::string, std::string>& pairs) {
    for (auto& r : *records) {
        const auto it = pairs.find(r);
        if (it != pairs.end())
            r = it->second;
    }
    std::sort(records->begin(), records->end());
}

struct Fault {
    std::string service; // "" for none
    int k = 0;
    int cancelAt = 0; // the user cancels at this cancel check (0: no cancel)
};

std::map<std::string, int> CallCounts(hostsim::Host& host) {
    std::map<std::string, int> counts;
    hostsim::Faults& f = host.faults();
    for (const auto& s : hostsim::ServiceNames()) {
        counts[s.name] = f.Calls(s.name);
        for (const char* c : s.codes)
            counts[std::string(s.name) + ":" + c] = f.Calls(std::string(s.name) + ":" + c);
    }
    return counts;
}

// The code a failing service answers: the general error, except where that
// is one of the service's own answers (an element without user data).
GSErrCode FaultCode(const std::string& service) {
    return service == "GetElementUserData" ? APIERR_MEMFULL : APIERR_GENERAL;
}

// One replay in this process: setup, snapshot, the fault, the command, unload.
bool Replay(const Options& o, const Scenario& s, const Fault& fault, Outcome* before,
            Outcome* after) {
    std::ostringstream quiet;
    hostsim::Host host;
    if (host.LoadPlugin(o.plugin) != NoError)
        return false;
    std::string error;
    if (!host.LoadProject(o.project, &error))
        return false;
    hostsim::RunScenario(host, s.setup, quiet);
    before->elements = Elements(host.ProjectJson());
    const auto scripted = ScriptedRecords(host);
    const std::size_t reportsBefore = host.journal().reports.size();
    const std::size_t misuseBefore = host.journal().misuse.size();
    const auto countsBefore = CallCounts(host);
    if (!fault.service.empty())
        host.faults().Inject(fault.service, fault.k, FaultCode(fault.service));
    if (fault.cancelAt > 0)
        host.script().CancelCheckAt(fault.cancelAt);
    hostsim::RunScenario(host, s.command, quiet);
    after->elements = Elements(host.ProjectJson());
    Unscript(&after->elements, scripted);
    for (std::size_t i = reportsBefore; i < host.journal().reports.size(); ++i)
        after->messages.push_back(host.journal().reports[i].text);
    for (const auto& [name, n] : CallCounts(host))
        if (n > countsBefore.at(name))
            after->calls[name] = n - countsBefore.at(name);
    const bool misused = host.journal().misuse.size() > misuseBefore;
    after->misuse = misused;
    if (misused)
        after->firstMisuse = host.journal().misuse[misuseBefore];
    after->leak = !host.UnloadPlugin().empty();
    return true;
}

std::map<std::string, int> Counts(const std::vector<std::string>& items) {
    std::map<std::string, int> n;
    for (const auto& i : items)
        ++n[i];
    return n;
}

std::string Classify(const Outcome& before, const Outcome& clean, const Outcome& run, bool cancel) {
    if (run.misuse)
        return "misuse";
    if (run.leak)
        return "leak";
    if (run.elements == clean.elements && !cancel)
        return "ok";
    // A message the clean run did not show (or showed fewer times).
    const auto shown = Counts(clean.messages);
    bool spoke = false;
    for (const auto& [m, n] : Counts(run.messages))
        spoke = spoke || n > (shown.count(m) ? shown.at(m) : 0);
    if (run.elements == before.elements)
        return cancel || spoke || before.elements == clean.elements ? "ok" : "silent";
    if (cancel)
        return "half-changed";
    // Whole elements: each is one from before or one of the clean result, no
    // one more often than there.
    auto pool = Counts(before.elements);
    for (const auto& [e, n] : Counts(clean.elements))
        pool[e] = std::max(pool[e], n);
    for (const auto& [e, n] : Counts(run.elements))
        if (n > (pool.count(e) ? pool.at(e) : 0))
            return "half-changed";
    return spoke ? "ok" : "silent";
}

// The known list: "<scenario> <service> <k> <class>" per line ("cancel" as the
// service for a cancel run), '#' comment lines. Answers run name -> class.
bool ReadKnown(const std::string& path, std::map<std::string, std::string>* known) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot read\n";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::istringstream words(line);
        std::string scenario, service, k, cls, rest;
        if (!(words >> scenario) || scenario[0] == '#')
            continue;
        if (!(words >> service >> k >> cls) || (words >> rest) ||
            std::find(std::begin(kClasses) + 1, std::end(kClasses), cls) == std::end(kClasses)) {
            std::cerr << path << ":" << n << ": not \"<scenario> <service> <k> <class>\"\n";
            return false;
        }
        if (!known->emplace(scenario + " " + service + " " + k, cls).second) {
            std::cerr << path << ":" << n << ": listed twice\n";
            return false;
        }
    }
    return true;
}

struct Job {
    Job(std::string scenario, Fault fault)
        : scenario(std::move(scenario)), fault(std::move(fault)) {}
    std::string scenario;
    Fault fault;
    pid_t pid = 0;
    int pipe = -1;
    std::string cls, detail;
};

std::string JobName(const Job& j) {
    if (j.fault.cancelAt > 0)
        return j.scenario + " cancel " + std::to_string(j.fault.cancelAt);
    return j.scenario + " " + j.fault.service + " " + std::to_string(j.fault.k);
}

// Starts the run in a child that writes "<class>\t<detail>" into a pipe.
void Start(const Options& o, const Scenario& s, const Outcome& before, const Outcome& clean,
           Job* j) {
    int fds[2];
    if (::pipe(fds) != 0) {
        j->cls = "crash";
        j->detail = "no pipe";
        return;
    }
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(fds[0]);
        alarm(static_cast<unsigned>(o.timeoutSec));
        Outcome b, run;
        std::string line = "crash\tdid not load";
        if (Replay(o, s, j->fault, &b, &run))
            line = Classify(before, clean, run, j->fault.cancelAt > 0) + "\t" + run.firstMisuse;
        const ssize_t n = ::write(fds[1], line.data(), line.size());
        (void)n;
        ::close(fds[1]);
        std::_Exit(0);
    }
    ::close(fds[1]);
    j->pid = pid;
    j->pipe = fds[0];
}

// Reads the child's answer once it has ended with status.
void Finish(Job* j, int status) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(j->pipe, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(j->pipe);
    const auto tab = text.find('\t');
    if (WIFSIGNALED(status) || tab == std::string::npos) {
        j->cls = "crash";
        j->detail = WIFSIGNALED(status) ? std::string("signal ") + strsignal(WTERMSIG(status))
                                        : "no answer";
        return;
    }
    j->cls = text.substr(0, tab);
    j->detail = text.substr(tab + 1);
}

// The k to try for a service called n times: all up to cap, then cap more spread evenly.
std::vector<int> Calls(int n, int cap) {
    std::vector<int> ks;
    for (int k = 1; k <= std::min(n, cap); ++k)
        ks.push_back(k);
    if (n > cap)
        for (int i = 1; i <= cap; ++i)
            ks.push_back(cap + static_cast<int>((static_cast<int64_t>(n - cap) * i) / cap));
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    return ks;
}

int Usage() {
    std::cerr << "usage: fault_sweep --plugin <so> --project <json> [--jobs n] [--cap n] "
                 "[--every n] [--timeout s] [--report-only | --known <file>] <scenario.txt>...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--plugin" && more)
            o.plugin = argv[++i];
        else if (a == "--project" && more)
            o.project = argv[++i];
        else if (a == "--jobs" && more)
            o.jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cap" && more)
            o.cap = std::max(1, std::atoi(argv[++i]));
        else if (a == "--every" && more)
            o.every = std::max(1, std::atoi(argv[++i]));
        else if (a == "--timeout" && more)
            o.timeoutSec = std::max(1, std::atoi(argv[++i]));
        else if (a == "--report-only")
            o.reportOnly = true;
        else if (a == "--known" && more)
            o.known = argv[++i];
        else if (a.rfind("--", 0) == 0)
            return Usage();
        else
            o.scenarios.push_back(a);
    }
    if (o.plugin.empty() || o.project.empty() || o.scenarios.empty())
        return Usage();

    std::map<std::string, std::string> known;
    if (!o.known.empty() && !ReadKnown(o.known, &known))
        return 2;

    std::vector<Scenario> scenarios(o.scenarios.size());
    for (std::size_t i = 0; i < o.scenarios.size(); ++i)
        if (!ReadScenario(o.scenarios[i], &scenarios[i]))
            return 2;

    std::map<std::string, std::map<std::string, int>> perScenario; // scenario -> class -> n
    std::map<std::string, int> total;
    std::vector<std::string> failing, listed, mended;
    int runs = 0;
    bool cleanFailed = false;
    for (const Scenario& s : scenarios) {
        // The clean run, in a child too: the plug-in's state stays out of this process.
        Outcome before, clean;
        {
            int fds[2];
            if (::pipe(fds) != 0)
                return 2;
            std::cout.flush();
            const pid_t pid = fork();
            if (pid == 0) {
                ::close(fds[0]);
                alarm(static_cast<unsigned>(o.timeoutSec));
                Outcome b, a;
                std::ostringstream out;
                if (Replay(o, s, Fault{}, &b, &a)) {
                    picojson::object j;
                    picojson::array eb, ea, m, c;
                    for (const auto& e : b.elements)
                        eb.emplace_back(e);
                    for (const auto& e : a.elements)
                        ea.emplace_back(e);
                    for (const auto& e : a.messages)
                        m.emplace_back(e);
                    for (const auto& [name, n] : a.calls)
                        c.emplace_back(picojson::array{picojson::value(name),
                                                       picojson::value(static_cast<double>(n))});
                    j["before"] = picojson::value(eb);
                    j["after"] = picojson::value(ea);
                    j["messages"] = picojson::value(m);
                    j["calls"] = picojson::value(c);
                    j["misuse"] = picojson::value(a.misuse);
                    j["leak"] = picojson::value(a.leak);
                    out << picojson::value(j).serialize();
                }
                const std::string text = out.str();
                std::size_t at = 0;
                while (at < text.size()) {
                    const ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
                    if (n <= 0)
                        break;
                    at += static_cast<std::size_t>(n);
                }
                std::_Exit(0);
            }
            ::close(fds[1]);
            std::string text;
            char buf[65536];
            ssize_t n;
            while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
                text.append(buf, static_cast<std::size_t>(n));
            ::close(fds[0]);
            int status = 0;
            waitpid(pid, &status, 0);
            picojson::value v;
            if (text.empty() || !picojson::parse(v, text).empty()) {
                std::cout << s.name << ": the clean run failed\n";
                cleanFailed = true;
                continue;
            }
            auto& j = v.get<picojson::object>();
            for (const auto& e : j["before"].get<picojson::array>())
                before.elements.push_back(e.get<std::string>());
            for (const auto& e : j["after"].get<picojson::array>())
                clean.elements.push_back(e.get<std::string>());
            for (const auto& e : j["messages"].get<picojson::array>())
                clean.messages.push_back(e.get<std::string>());
            for (const auto& e : j["calls"].get<picojson::array>())
                clean.calls[e.get<picojson::array>()[0].get<std::string>()] =
                    static_cast<int>(e.get<picojson::array>()[1].get<double>());
            if (j["misuse"].get<bool>() || j["leak"].get<bool>()) {
                std::cout << s.name << ": the clean run misused a service or leaked\n";
                cleanFailed = true;
            }
        }

        std::vector<Job> jobs;
        int index = 0;
        for (const auto& [service, n] : clean.calls) {
            // A code's calls are failed through "Service:CODE"; the bare
            // service name of a code-taking service would repeat them.
            bool coded = false;
            for (const auto& [other, m] : clean.calls)
                coded = coded || (other.rfind(service + ":", 0) == 0 && m > 0);
            // A failed release leaves the handle alive whatever the plug-in
            // does, and a failed cancel check is the user's cancel, swept below.
            if (coded || service.rfind("Dispose", 0) == 0 || service == "Interface:CANC")
                continue;
            for (int k : Calls(n, o.cap))
                if (index++ % o.every == 0)
                    jobs.emplace_back(s.name, Fault{service, k, 0});
        }
        const auto checks = clean.calls.find("Interface:CANC");
        if (checks != clean.calls.end())
            for (int k : Calls(checks->second, o.cap))
                jobs.emplace_back(s.name, Fault{"", 0, k});

        std::size_t next = 0, done = 0;
        std::vector<Job*> running;
        while (done < jobs.size()) {
            while (next < jobs.size() && static_cast<int>(running.size()) < o.jobs) {
                Start(o, s, before, clean, &jobs[next]);
                if (jobs[next].pid == 0)
                    ++done;
                else
                    running.push_back(&jobs[next]);
                ++next;
            }
            if (running.empty())
                continue;
            int status = 0;
            const pid_t pid = waitpid(-1, &status, WNOHANG);
            if (pid <= 0) {
                usleep(2000);
                continue;
            }
            for (auto it = running.begin(); it != running.end(); ++it) {
                if ((*it)->pid != pid)
                    continue;
                Finish(*it, status);
                running.erase(it);
                ++done;
                break;
            }
        }
        for (const Job& j : jobs) {
            ++runs;
            ++perScenario[s.name][j.cls];
            ++total[j.cls];
            const std::string line =
                j.cls + ": " + JobName(j) + (j.detail.empty() ? "" : " (" + j.detail + ")");
            const auto k = known.find(JobName(j));
            if (k != known.end() && k->second == j.cls)
                listed.push_back(line);
            else if (j.cls != "ok")
                failing.push_back(line);
            else if (k != known.end())
                mended.push_back(JobName(j) + " " + k->second);
        }
    }

    std::cout << "fault sweep: " << runs << " runs\n";
    for (const auto& [name, counts] : perScenario) {
        std::cout << "  " << name << ":";
        for (const char* c : kClasses)
            if (counts.count(c))
                std::cout << " " << c << " " << counts.at(c);
        std::cout << "\n";
    }
    std::cout << "  all:";
    for (const char* c : kClasses)
        std::cout << " " << c << " " << (total.count(c) ? total.at(c) : 0);
    std::cout << "\n";
    for (const auto& f : listed)
        std::cout << "KNOWN " << f << "\n";
    for (const auto& f : failing)
        std::cout << "FAIL " << f << "\n";
    for (const auto& m : mended)
        std::cout << "MENDED " << m << " (now ok: take it off the known list)\n";
    const int bad = runs - (total.count("ok") ? total.at("ok") : 0);
    std::cout << "fault sweep: " << (runs - bad) << " runs ok, " << bad << " not";
    if (o.reportOnly)
        std::cout << " (report only)\n";
    else
        std::cout << " (" << listed.size() << " known, " << failing.size() << " not known, "
                  << mended.size() << " known now ok)\n";
    if (o.reportOnly)
        return cleanFailed ? 1 : 0;
    return failing.empty() && mended.empty() && !cleanFailed ? 0 : 1;
}

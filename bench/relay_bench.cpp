// Routes tool -> device -> tool exchanges through dtu-relay while it holds N device
// connections, and the same exchanges over a direct loopback socket pair in the
// same run. The devices are a separate party, as in life: a thread that echoes
// what they receive. Prints route times (p50, p99), the relay's memory per idle
// connection and its CPU time per exchange.
//   relay_bench [--relay PATH] [--exchanges 1000] [--threads 1] [--cluster] N...
// --cluster: two nodes sharing a Redis of their own, devices spread over both;
// same-node and cross-node route times.
#include "protocol/relay_messages.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <string>
#include <atomic>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <thread>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// exchange reads back exactly this many bytes on the tool's socket, for both the direct pair and
// the routed path.
constexpr int PayloadSize = 64;

// Appends strerror(errno) to the message, so the text describes the last failed system call; the
// program ends with status 1.
[[noreturn]] void die(const std::string &what)
{
    std::fprintf(stderr, "relay_bench: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

// Loops because one write may take fewer bytes than asked: for 100 bytes, a write of 60 leaves 40
// for the next pass; a result of zero or below ends the program.
void writeAll(int fd, const char *bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n <= 0)
            die("write");
        bytes += n;
        size -= size_t(n);
    }
}

// Blocks until all size bytes have arrived; end of stream (0) or an error ends the program, so a
// peer that closes mid-read stops the whole run.
void readExactly(int fd, char *bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n <= 0)
            die("read");
        bytes += n;
        size -= size_t(n);
    }
}

// Port 0 lets the kernel choose a port when the address is bound.
sockaddr_in loopback(const char *address, unsigned short port)
{
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    inet_pton(AF_INET, address, &at.sin_addr);
    return at;
}

// A connected socket, from one of several loopback source addresses so that more
// connections than one address has ephemeral ports can be held.
int connectTo(unsigned short port, int index)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        die("socket");
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Delays the choice of source port to connect time, so binding the address alone does not
    // reserve one.
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    const std::string source = "127.0.1." + std::to_string(1 + index / 20000);
    sockaddr_in from = loopback(source.c_str(), 0);
    if (bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0)
        die("bind");
    sockaddr_in to = loopback("127.0.0.1", port);
    if (connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0)
        die("connect");
    return fd;
}

// The child's pid and the two ports it reports on its standard output.
struct Relay {
    pid_t pid = -1;
    unsigned short port = 0;
    unsigned short metricsPort = 0;
};

Relay startRelay(const std::string &path, int threads, const std::vector<std::string> &more = {})
{
    int out[2];
    if (pipe(out) != 0)
        die("pipe");
    Relay relay;
    relay.pid = fork();
    if (relay.pid == 0) {
        dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 2); // a line per connect is not what is measured
        std::vector<std::string> arguments = {path, "--port", "0", "--metrics", "127.0.0.1:0", "--threads",
                                              std::to_string(threads), "--idle-timeout", "3600"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<char *> argv;
        for (std::string &a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only if execv fails; _exit leaves the parent's exit handlers and stdio buffers
        // alone in the child.
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char c;
    // Reads one byte at a time so that it stops right after the second newline.
    while (std::count(text.begin(), text.end(), '\n') < 2 && ::read(out[0], &c, 1) == 1)
        text += c;
    close(out[0]);
    // atoi takes the leading digits of the first line; the metrics port is the number after the
    // last colon in both lines. A zero for either means the relay did not report, and the program
    // ends.
    relay.port = static_cast<unsigned short>(std::atoi(text.c_str()));
    relay.metricsPort = static_cast<unsigned short>(std::atoi(text.c_str() + text.rfind(':') + 1));
    if (!relay.port || !relay.metricsPort)
        die("dtu-relay did not start");
    return relay;
}

// Returns the number after key on the first /proc/PID/status line that starts with it (rfind at
// position 0 is a prefix test), or -1 if no line does; VmRSS there is in kB.
long procField(pid_t pid, const char *key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

// CPU time of all the relay's threads, in nanoseconds (schedstat: time on a CPU).
double cpuSeconds(pid_t pid)
{
    // Adds the first field of each thread's schedstat divided by 1e9, so the result is seconds; an
    // unreadable task directory gives 0.
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    while (const dirent *entry = readdir(dir)) {
        // Skips the . and .. entries.
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double ns = 0;
        stat >> ns;
        total += ns / 1e9;
    }
    closedir(dir);
    return total;
}

// Sends a plain HTTP/1.0 request and reads until the server closes the connection, which is how
// the end of the answer is known.
long metric(unsigned short port, const std::string &name)
{
    const int fd = connectTo(port, 0);
    const std::string request = "GET /metrics HTTP/1.0\r\n\r\n";
    writeAll(fd, request.data(), request.size());
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        answer.append(buffer, size_t(n));
    close(fd);
    // The leading newline anchors the name to the start of a line, so a longer metric name that
    // ends in it does not match; headers come first, so the body's first line also follows a
    // newline. An absent metric gives -1.
    const auto at = answer.find("\n" + name + " ");
    return at == std::string::npos ? -1 : std::atol(answer.c_str() + at + name.size() + 2);
}

std::string idOf(int i)
{
    // Eleven zero-padded digits plus the terminator: i = 7 gives "00300000007".
    char id[12];
    std::snprintf(id, sizeof id, "%011d", 300000000 + i);
    return id;
}

struct Times {
    double p50 = 0, p99 = 0;
};

// Takes its own copy and sorts it, so it needs at least one sample. With 1000 samples, p50 is
// element 500 and p99 is element 990, capped at the last element.
Times percentiles(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]};
}

// The devices: one thread that writes back whatever a device socket receives.
class EchoDevices {
public:
    // The eventfd and every device socket share one epoll set; the thread starts only after all of
    // them are registered. The sockets stay owned by the caller and are not closed here.
    explicit EchoDevices(const std::vector<int> &devices) : epoll_(epoll_create1(0)), stop_(eventfd(0, 0))
    {
        add(stop_);
        for (int fd : devices)
            add(fd);
        thread_ = std::thread([this] { run(); });
    }
    // Writing 1 to the eventfd makes it readable, which lets run return; join then waits for that
    // before the descriptors are closed.
    ~EchoDevices()
    {
        const uint64_t one = 1;
        if (::write(stop_, &one, sizeof one) != sizeof one)
            die("eventfd");
        thread_.join();
        close(stop_);
        close(epoll_);
    }

private:
    void add(int fd)
    {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0)
            die("epoll_ctl");
    }
    void run()
    {
        epoll_event events[64];
        char buffer[4096];
        for (;;) {
            const int n = epoll_wait(epoll_, events, 64, -1);
            for (int i = 0; i < n; ++i) {
                // The stop event ends the loop at once, even if other sockets in the same batch
                // are ready.
                if (events[i].data.fd == stop_)
                    return;
                // Each ready socket is read once per wake-up, up to 4096 bytes; only a positive
                // read is echoed, written back whole with a blocking write.
                const ssize_t got = ::read(events[i].data.fd, buffer, sizeof buffer);
                if (got > 0)
                    writeAll(events[i].data.fd, buffer, size_t(got));
            }
        }
    }
    int epoll_;
    int stop_;
    std::thread thread_;
};

// One exchange: the tool writes, the device echoes, the tool reads the echo.
double exchange(int tool, const std::string &request)
{
    char buffer[PayloadSize];
    const auto start = Clock::now();
    writeAll(tool, request.data(), request.size());
    readExactly(tool, buffer, PayloadSize);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// A tool and a device connected straight to each other over loopback.
struct DirectPair {
    int tool = -1;
    int device = -1;
    DirectPair()
    {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at = loopback("127.0.0.1", 0);
        socklen_t size = sizeof at;
        if (bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || listen(listener, 4) != 0)
            die("listen");
        getsockname(listener, reinterpret_cast<sockaddr *>(&at), &size);
        tool = connectTo(ntohs(at.sin_port), 0);
        device = accept(listener, nullptr, nullptr);
        const int one = 1;
        // The tool end already has TCP_NODELAY from connectTo; setting it on the accepted end
        // makes both sides match.
        setsockopt(device, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        close(listener);
    }
    ~DirectPair()
    {
        close(tool);
        close(device);
    }
};

// The order matters: the resident size is taken before any device connects and again once all are
// registered and their answers drained, so KiB/conn is the growth over n. For example, 20000 kB
// over 10000 connections gives 2.0.
void run(const std::string &relayPath, int n, int exchanges, int threads)
{
    const DirectPair pair;
    const Relay relay = startRelay(relayPath, threads);
    const long rssBefore = procField(relay.pid, "VmRSS:");
    std::vector<int> devices;
    devices.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        devices.push_back(connectTo(relay.port, i));
        const QByteArray beat = BuildHeartData(QByteArray::fromStdString(idOf(i)), "0000");
        writeAll(devices.back(), beat.constData(), size_t(beat.size()));
    }
    // Polls every 100 ms until the relay counts n devices, with no time limit.
    while (metric(relay.metricsPort, "dtu_relay_devices") < n)
        usleep(100000);
    // Every device has its heartbeat answer waiting; take it out of the way.
    for (int fd : devices) {
        char answer[RelayAnswerSize];
        readExactly(fd, answer, sizeof answer);
    }
    usleep(200000);
    const long rssIdle = procField(relay.pid, "VmRSS:");

    // Connected after the idle measurement, so the tool's own connection is not counted in it.
    const int tool = connectTo(relay.port, 0);
    // Seeded with n, so each size draws the same sequence of target devices from run to run.
    std::mt19937 random(n);
    std::vector<double> micros;
    std::vector<double> directMicros;
    const std::string request(PayloadSize, 'q');
    std::vector<std::string> messages;
    // The messages are wrapped before timing starts, so building them is not part of any measured
    // exchange.
    for (int i = 0; i < exchanges; ++i)
        messages.push_back(WrapSendData("00000000000", QByteArray::fromStdString(idOf(int(random() % unsigned(n)))),
                                        QByteArray(PayloadSize, 'q'), 0)
                               .toStdString());
    double cpu = 0;
    {
        std::vector<int> echoed = devices;
        // The pair's device end joins the echo set, so one thread answers both paths.
        echoed.push_back(pair.device);
        EchoDevices echo(echoed);
        // Turn about, so that both see the same machine.
        const double cpuBefore = cpuSeconds(relay.pid);
        for (const std::string &message : messages) {
            directMicros.push_back(exchange(pair.tool, request));
            micros.push_back(exchange(tool, message));
        }
        cpu = cpuSeconds(relay.pid) - cpuBefore;
    }
    const Times direct = percentiles(directMicros);
    const Times routed = percentiles(micros);
    std::printf("%7d %9.1f %9.1f %9.1f %9.1f %8.1fx %11.2f %12.1f\n", n, routed.p50, routed.p99, direct.p50, direct.p99,
                routed.p99 / direct.p99, double(rssIdle - rssBefore) / n, cpu * 1e6 / exchanges);
    std::fflush(stdout);
    close(tool);
    for (int fd : devices)
        close(fd);
    // SIGTERM, then waitpid reaps the child so no zombie remains before the next size starts.
    kill(relay.pid, SIGTERM);
    waitpid(relay.pid, nullptr, 0);
}
// redis-server on a free loopback port, nothing kept on disk.
pid_t startRedis(unsigned short port)
{
    // Output is discarded, and --save "" with --appendonly no keeps the data off the disk.
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string p = std::to_string(port);
        execlp("redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "",
               "--appendonly", "no", static_cast<char *>(nullptr));
        _exit(127);
    }
    // Probes with a connect every 50 ms, 100 times (about 5 s), before giving up.
    for (int i = 0; i < 100; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at = loopback("127.0.0.1", port);
        const bool up = connect(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
        close(fd);
        if (up)
            return pid;
        usleep(50000);
    }
    die("redis-server did not start");
}

unsigned short freePort()
{
    // Binds port 0 to have the kernel pick a free port, reads it back and closes the socket so
    // that Redis can bind it.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at = loopback("127.0.0.1", 0);
    socklen_t size = sizeof at;
    bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at);
    getsockname(fd, reinterpret_cast<sockaddr *>(&at), &size);
    close(fd);
    return ntohs(at.sin_port);
}

// Two nodes sharing one Redis, n devices spread over both, the tool on node a:
// same-node and cross-node exchanges turn about with the direct pair.
void runCluster(const std::string &relayPath, int n, int exchanges, int threads)
{
    const DirectPair pair;
    const unsigned short redisPort = freePort();
    const pid_t redis = startRedis(redisPort);
    const std::string url = "redis://127.0.0.1:" + std::to_string(redisPort);
    // Both nodes point at the same Redis URL and differ only in the node name.
    const Relay nodes[2] = {startRelay(relayPath, threads, {"--cluster", url, "--node", "a"}),
                            startRelay(relayPath, threads, {"--cluster", url, "--node", "b"})};
    std::vector<int> devices;
    for (int i = 0; i < n; ++i) {
        // Device i goes to node i % 2, so even ids live on node a and odd ids on node b.
        devices.push_back(connectTo(nodes[i % 2].port, i));
        const QByteArray beat = BuildHeartData(QByteArray::fromStdString(idOf(i)), "0000");
        writeAll(devices.back(), beat.constData(), size_t(beat.size()));
    }
    // Each node must count n / 2 devices; for an odd n, node a holds one more than that.
    for (const Relay &node : nodes)
        while (metric(node.metricsPort, "dtu_relay_devices") < n / 2)
            usleep(100000);
    for (int fd : devices) {
        char answer[RelayAnswerSize];
        readExactly(fd, answer, sizeof answer);
    }
    sleep(1); // the directory entries follow the local registrations
    // The tool always sits on node a, so routes to odd ids cross to node b.
    const int tool = connectTo(nodes[0].port, 0);
    std::mt19937 random(n);
    std::vector<double> same, cross, direct;
    const std::string request(PayloadSize, 'q');
    {
        std::vector<int> echoed = devices;
        echoed.push_back(pair.device);
        EchoDevices echo(echoed);
        for (int i = 0; i < exchanges; ++i) {
            // Needs n of at least 2. For example, with n = 10, a draw of 3 and i = 5, d is 3 * 2 +
            // 1 = 7, an odd id on node b and so a cross-node exchange; the parity of i alternates
            // the two kinds.
            const int d = int(random() % unsigned(n / 2)) * 2 + (i % 2); // even: node a, odd: node b
            const std::string message = WrapSendData("00000000000", QByteArray::fromStdString(idOf(d)),
                                                     QByteArray(PayloadSize, 'q'), 0).toStdString();
            direct.push_back(exchange(pair.tool, request));
            (d % 2 ? cross : same).push_back(exchange(tool, message));
        }
    }
    const Times s = percentiles(same), c = percentiles(cross), p = percentiles(direct);
    std::printf("%7d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f\n", n, s.p50, s.p99, c.p50, c.p99, p.p50, p.p99);
    std::fflush(stdout);
    close(tool);
    for (int fd : devices)
        close(fd);
    for (const Relay &node : nodes) {
        kill(node.pid, SIGTERM);
        waitpid(node.pid, nullptr, 0);
    }
    kill(redis, SIGTERM);
    waitpid(redis, nullptr, 0);
}
} // namespace

int main(int argc, char **argv)
{
    // The folder of argv[0] plus dtu-relay. With no slash in argv[0], rfind gives npos, npos + 1
    // wraps to 0, and the path becomes a bare dtu-relay.
    std::string relayPath = std::string(argv[0]).substr(0, std::string(argv[0]).rfind('/') + 1) + "dtu-relay";
    int exchanges = 1000;
    int threads = 1;
    bool cluster = false;
    std::vector<int> sizes;
    // An option takes a value only if another argument follows it; otherwise any positive number
    // is a size. Anything else, including a trailing --exchanges, prints the usage and exits with
    // 2.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--relay" && i + 1 < argc)
            relayPath = argv[++i];
        else if (a == "--exchanges" && i + 1 < argc)
            exchanges = std::atoi(argv[++i]);
        else if (a == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (a == "--cluster")
            cluster = true;
        else if (std::atoi(a.c_str()) > 0)
            sizes.push_back(std::atoi(a.c_str()));
        else {
            std::fprintf(stderr, "usage: relay_bench [--relay PATH] [--exchanges 1000] [--threads 1] [--cluster] N...\n");
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {1000, 10000};
    const int most = *std::max_element(sizes.begin(), sizes.end());
    // The relay inherits the limit: it holds N connections, this program 2N ends.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // The soft limit is only ever raised, toward the largest size plus 64 and never past the hard
    // limit. For example, a soft limit of 1024 under a hard limit of 1048576 with a largest size
    // of 10000 becomes 10064; a warning follows if the result is still short.
    const rlim_t want = rlim_t(most) + 64;
    if (limit.rlim_cur < want) {
        limit.rlim_cur = std::max(limit.rlim_cur, std::min(want, limit.rlim_max));
        setrlimit(RLIMIT_NOFILE, &limit);
        if (limit.rlim_cur < want)
            std::fprintf(stderr, "relay_bench: descriptor limit %lu is below %lu (raise ulimit -n)\n",
                         static_cast<unsigned long>(limit.rlim_cur), static_cast<unsigned long>(want));
    }
    // Cluster mode prints its own header and columns and returns without running the single-node
    // table.
    if (cluster) {
        std::printf("%d exchanges of %d bytes each way, half to devices on the tool's node, half to devices on the\n"
                    "other node (through Redis); times in microseconds; relay threads: %d\n",
                    exchanges, PayloadSize, threads);
        std::printf("%7s %9s %9s %9s %9s %9s %9s\n", "N", "same p50", "same p99", "cross p50", "cross p99", "pair p50",
                    "pair p99");
        for (int n : sizes)
            runCluster(relayPath, n, exchanges, threads);
        return 0;
    }
    std::printf("%d exchanges of %d bytes each way; times in microseconds; memory in KiB per idle connection;\n"
                "CPU in microseconds of relay CPU per exchange; relay threads: %d\n",
                exchanges, PayloadSize, threads);
    std::printf("%7s %9s %9s %9s %9s %9s %11s %12s\n", "N", "relay p50", "relay p99", "pair p50", "pair p99",
                "p99 ratio", "KiB/conn", "CPU/exchange");
    for (int n : sizes)
        run(relayPath, n, exchanges, threads);
    return 0;
}

// mqtts:// against the broker's TLS listener, with certificates the test
// makes itself with openssl: a CA and a server certificate for 127.0.0.1,
// another CA that signed nothing of the broker's, and a certificate for
// another name. The subscriber watches through the plain listener.

#include "GatewayRig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vx30::gateway::test {
namespace {

using namespace std::chrono_literals;
using ctl::test::CtlProcess;

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// ca.pem signs server.pem (127.0.0.1) and elsewhere.pem (other.example);
// other-ca.pem signs nothing here.
bool MakeCertificates(const support::TempFolder& folder) {
    const std::string dir = folder.Path();
    const std::string days = " -days 2";
    auto selfSigned = [&](const std::string& name, const std::string& subject) {
        return Run("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + dir + "/" + name +
                   ".key -out " + dir + "/" + name + ".pem -subj '/CN=" + subject + "'" + days);
    };
    auto signedBy = [&](const std::string& name, const std::string& altNames) {
        std::ofstream(dir + "/" + name + ".ext") << "subjectAltName=" << altNames << "\n";
        return Run("openssl req -newkey rsa:2048 -nodes -keyout " + dir + "/" + name +
                   ".key -out " + dir + "/" + name + ".csr -subj '/CN=" + name + "'") &&
               Run("openssl x509 -req -in " + dir + "/" + name + ".csr -CA " + dir +
                   "/ca.pem -CAkey " + dir + "/ca.key -CAcreateserial -out " + dir + "/" + name +
                   ".pem -extfile " + dir + "/" + name + ".ext" + days);
    };
    return selfSigned("ca", "vx30 test CA") && selfSigned("other-ca", "another CA") &&
           signedBy("server", "IP:127.0.0.1,DNS:localhost") &&
           signedBy("elsewhere", "DNS:other.example");
}

class GatewayTlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MakeCertificates(certificates)); }

    BrokerTls Listener(const std::string& certificate) const {
        return {FreeLoopbackPort(), certificates.File("ca.pem"),
                certificates.File(certificate + ".pem"), certificates.File(certificate + ".key")};
    }

    std::vector<std::string> Arguments(const BrokerTls& tls, const std::string& ca) {
        std::vector<std::string> arguments = {"gateway",
                                              "--port",
                                              "gen-a=" + sims.LinkPath(0),
                                              "--mqtt",
                                              "mqtts://127.0.0.1:" + std::to_string(tls.Port),
                                              "--mqtt-ca",
                                              certificates.File(ca),
                                              "--gateway-id",
                                              "tls-gw",
                                              "--record-dir",
                                              folder.Path()};
        return arguments;
    }

    support::TempFolder certificates;
    support::TempFolder folder;
    SimulatorSet sims{folder};
};

TEST_F(GatewayTlsTest, TheTestCaLetsTheGatewayIn) {
    const BrokerTls tls = Listener("server");
    BrokerProcess broker(tls);
    TestSubscriber subscriber(broker.Port(), "vx30/#");
    sims.Start(0);
    CtlProcess gateway(Arguments(tls, "ca.pem"));
    EXPECT_TRUE(WaitUntil([&] { return subscriber.Last("vx30/gen-a/status") == "online"; }, 10s))
        << gateway.Err() << broker.Log();
    EXPECT_EQ(subscriber.Last("vx30/gateway/tls-gw/status"), "online");
    EXPECT_NE(gateway.Err().find("broker 127.0.0.1:" + std::to_string(tls.Port) + " (TLS)"),
              std::string::npos);
    gateway.Signal(SIGTERM);
    EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
}

// A broker whose certificate the given CA did not sign, or one made out to
// another name, is refused with the reason, and nothing is published.
TEST_F(GatewayTlsTest, AWrongCaOrAnotherNameIsRefusedWithAClearError) {
    const struct {
        const char* certificate;
        const char* ca;
        const char* reason;
    } cases[] = {
        {"server", "other-ca.pem", "certificate verify failed"},
        {"elsewhere", "ca.pem", "host name verification failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const BrokerTls tls = Listener(c.certificate);
        BrokerProcess broker(tls);
        TestSubscriber subscriber(broker.Port(), "vx30/#");
        CtlProcess gateway(Arguments(tls, c.ca));
        EXPECT_TRUE(gateway.WaitForErr(c.reason, 5s)) << gateway.Err();
        EXPECT_NE(gateway.Err().find("A TLS error occurred"), std::string::npos) << gateway.Err();
        EXPECT_NE(gateway.Err().find("trying again in"), std::string::npos);
        EXPECT_TRUE(subscriber.Messages().empty());
        gateway.Signal(SIGTERM);
        EXPECT_EQ(gateway.Wait(10s), 0) << gateway.Err();
    }
}

} // namespace
} // namespace vx30::gateway::test

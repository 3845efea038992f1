#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("dtuctl %s\n", DTU_VERSION);
    return 0;
}

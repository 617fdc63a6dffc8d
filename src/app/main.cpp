#include "app/app.h"

int main(int argc, char** argv) { return kiru::runApp(argc, argv); }

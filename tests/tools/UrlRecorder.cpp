// Stands in for a browser in the tests: the shell starts it for a web address,
// and it appends each argument after the record file to that file, one a line.
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    FILE* record = fopen(argv[1], "ab");
    if (!record)
        return 1;
    for (int i = 2; i < argc; ++i)
        fprintf(record, "%s\n", argv[i]);
    fclose(record);
    return 0;
}

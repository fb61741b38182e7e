/* The smallest honest program that holds the same dialogue: the banner, two
 * questions read with scanf, and the result line with printf. The benchmark
 * counts its instructions as the yardstick for a whole run. */
#include <stdio.h>

/* The version, from the header the build of the program generates. */
#include "estimator/version.h"

int main(void) {
    float size = 0.0f;
    float cps = 0.0f;
    printf("\n                         Zembrisk v" ZEMBRISK_VERSION "\n\n"
           "                         File transfer time estimator\n\n"
           "                         Free to copy and share\n\n\n\n");
    printf("Enter File Size in Bytes: ");
    if (scanf("%f", &size) != 1) {
        return 1;
    }
    printf("\n");
    printf("Enter Approximate CPS: ");
    if (scanf("%f", &cps) != 1) {
        return 1;
    }
    printf("\n");
    long double seconds = (long double)size / (long double)cps;
    float minutes = (float)(seconds / 60.0L);
    if (minutes > 59.0f) {
        printf("Transfer will take approximately %f hours.\n", (double)(float)(seconds / 60.0L / 60.0L));
    } else if (minutes < 1.0f) {
        printf("Transfer will take approximately %f seconds.\n", (double)(float)seconds);
    } else {
        printf("Transfer will take approximately %f minutes.\n", (double)minutes);
    }
    return 0;
}

/* The baseline the game's window figures are compared with: a bare SDL2 window, cleared and presented at
 * 60 Hz for a given time, with nothing else. It prints "frame first" on standard output once its first
 * frame is presented, as the game's trace does. With a log file, it writes there the milliseconds since
 * its start at each pass of its loop.
 * Two kinds: "software" (the default) draws with SDL's software renderer and passes its picture to the
 * display as shared memory (SDL_FRAMEBUFFER_ACCELERATION=0), the cheapest window SDL makes; "default" is
 * what a plain SDL program gets, SDL's first renderer with no hint (on a machine without a GPU, OpenGL
 * drawn on the CPU by Mesa's llvmpipe).
 * Usage: bare-window [seconds] [WIDTHxHEIGHT] [log] [software|default] */
#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 10.0;
    int width = 1280, height = 720;
    FILE* log = argc > 3 && argv[3][0] ? fopen(argv[3], "w") : NULL;
    const char* kind = argc > 4 ? argv[4] : "software";
    int software = strcmp(kind, "software") == 0;
    if (!software && strcmp(kind, "default") != 0) {
        fprintf(stderr, "bare-window: the kind is software or default, got %s\n", kind);
        return 2;
    }
    if (argc > 2 && argv[2][0] && sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        fprintf(stderr, "bare-window: the size is WIDTHxHEIGHT, got %s\n", argv[2]);
        return 2;
    }
    /* The same window settings as the game's: resizable, high-DPI aware; for the software kind, the
     * picture passed as shared memory rather than through a software OpenGL. */
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC) : NULL;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 step = frequency / 60;
    Uint64 due = start;
    int first = 1;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) goto done;
        SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (first) {
            first = 0;
            printf("0.000 frame first\n");
            fflush(stdout);
        }
        due += step;
        Uint64 now = SDL_GetPerformanceCounter();
        if (log) fprintf(log, "%.3f\n", (double)(now - start) * 1000.0 / (double)frequency);
        if ((double)(now - start) / (double)frequency >= seconds) break;
        if (due > now) {
            /* Sleeps in the event queue until the next frame is due, as the game's loop does. */
            int ms = (int)((due - now) * 1000 / frequency);
            if (ms > 0 && SDL_WaitEventTimeout(&e, ms) && e.type == SDL_QUIT) break;
        } else {
            due = now;
        }
    }
done:
    if (log) fclose(log);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

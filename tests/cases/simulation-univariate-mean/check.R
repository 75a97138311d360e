x <- read.csv("data.csv")$X; n <- length(x); B <- 100
seed <- 12345
lcg <- function() {
  ah <- seed %/% 65536; al <- seed %% 65536
  seed <<- (((ah * 134775813) %% 65536) * 65536 + al * 134775813 + 1) %% 4294967296
  seed
}
v <- numeric(B)
for (r in 1:B) { idx <- sapply(1:n, function(i) (lcg() * n) %/% 4294967296 + 1); v[r] <- mean(x[idx]) }
v <- sort(v); theta <- mean(x)
m <- mean(v); m2 <- mean((v - m)^2)
tab <- table(v); mode <- as.numeric(names(tab)[which.max(tab)])
cat(sprintf("theta %.3f\nmean %.3f se %.3f median %.3f\nmode %.3f sd %.3f var %.3f\nkurt %.3f skew %.3f range %.3f\nmin %.3f max %.3f sum %.3f\n",
  theta, m, sd(v)/sqrt(B), median(v), mode, sd(v), var(v), mean((v-m)^4)/m2^2 - 3,
  mean((v-m)^3)/m2^1.5, max(v)-min(v), min(v), max(v), sum(v)))
lim <- function(pos) { k <- floor(pos); if (k < 1) return(NA); f <- pos - k; v[k] + (v[min(k+1, B)] - v[k]) * f }
p0 <- mean(v < theta); z0 <- qnorm(p0)
for (L in c(80, 90, 95, 99)) {
  a <- (100 - L) / 200; if (floor(B * a) < 1) next
  z <- qnorm(1 - a); pl <- pnorm(2 * z0 - z); pu <- pnorm(2 * z0 + z)
  cat(sprintf("%5.1f%%  [%.3f, %.3f]  BC [%.3f, %.3f]\n", L, lim(B * a), lim(B * (1 - a)), lim(B * pl), lim(B * pu)))
}
for (s in 1:3) { pos <- (B + 1) * 25 * s / 100; cat(sprintf("P%d %.3f\n", 25 * s, lim(pos))) }
# The program forms the normal quantile by Abramowitz and Stegun 26.2.22
# (error below 3e-3); with that deviate the bias-corrected limits read as printed.
dev <- function(p) { q <- min(p, 1 - p); t <- sqrt(-2 * log(q)); t - (2.30753 + 0.27061 * t) / (1 + 0.99229 * t + 0.04481 * t^2) }
z0a <- sign(p0 - 0.5) * dev(p0)
for (L in c(80, 90, 95)) {
  a <- (100 - L) / 200; z <- dev(a)
  cat(sprintf("%5.1f%% BC with 26.2.22 [%.3f, %.3f]\n", L, lim(B * pnorm(2 * z0a - z)), lim(B * pnorm(2 * z0a + z))))
}
